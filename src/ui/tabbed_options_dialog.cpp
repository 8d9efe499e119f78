/*
 * Builds the tab pages, their sample frames and the three buttons in the constructor, then reacts
 * only to clicks and to Ctrl+Tab. OK and Apply show a message through the session's Prompter; OK
 * then closes the dialog with accept, and Cancel closes it with reject. Ctrl+Tab is caught by an
 * event filter placed on the dialog and its children, and the window is centred each time it is
 * shown.
 */
#include "ui/tabbed_options_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt_prompter.h"
#include "settings/tabbed_options.h"

namespace brindle {

TabbedOptionsDialog::TabbedOptionsDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  const TabbedOptionsTexts texts = TabbedOptionsTextsOf(session_.Language);
  setObjectName("frmOptions");
  setWindowTitle(ToQString(texts.Caption));
  auto* outer = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("tbsOptions");
  outer->addWidget(tabs_);
  const std::vector<OptionsTab> strip = OptionsTabs(session_.Language);
  for (int i = 0; i < static_cast<int>(strip.size()); ++i) {
    auto* page = new QWidget(tabs_);
    page->setObjectName("picOptions" + QString::number(i));
    page->setMinimumSize(360, 200);
    const std::string sample = OptionsSampleCaption(session_.Language, i);
    // Only tabs with a sample caption get a frame. The frame is numbered from 1 and the page from
    // 0, so page picOptions1 holds fraSample2.
    if (!sample.empty()) {
      auto* layout = new QVBoxLayout(page);
      auto* frame = new QGroupBox(ToQString(sample), page);
      frame->setObjectName("fraSample" + QString::number(i + 1));
      layout->addWidget(frame);
    }
    tabs_->addTab(page, ToQString(strip[i].Caption));
    tabs_->setTabToolTip(i, ToQString(strip[i].ToolTip));
    tabs_->tabBar()->setTabData(i, ToQString(strip[i].Key));
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  outer->addLayout(buttons);
  auto addButton = [&](const char* name, const std::string& caption, void (TabbedOptionsDialog::*handler)()) {
    auto* b = new QPushButton(ToQString(caption), this);
    b->setObjectName(name);
    // No button becomes the dialog's default, so Return does not press one.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    // The member-function pointer is captured by value, so each button keeps calling its own
    // handler after addButton returns.
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  addButton("cmdOK", texts.Ok, &TabbedOptionsDialog::cmdOK_Click);
  addButton("cmdCancel", texts.Cancel, &TabbedOptionsDialog::cmdCancel_Click);
  addButton("cmdApply", texts.Apply, &TabbedOptionsDialog::cmdApply_Click);

  installEventFilter(this);
  // Only widgets that exist at this point get the filter, so Ctrl+Tab in a widget added later
  // would not reach it.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TabbedOptionsDialog::Open(Session& session, QWidget* parent) {
  TabbedOptionsDialog dialog(session, parent);
  dialog.exec();
}

void TabbedOptionsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* s = screen()) {
    const QRect area = s->geometry();
    // frameGeometry includes the window frame, so the whole window is centred. On a 1920x1080
    // screen at 0,0, a 400x300 frame lands at 760,390.
    move(area.x() + (area.width() - frameGeometry().width()) / 2,
         area.y() + (area.height() - frameGeometry().height()) / 2);
  }
}

bool TabbedOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
      tabs_->setCurrentIndex(NextOptionsTab(tabs_->currentIndex(), tabs_->count()));
      // Returning true consumes the key, so the focused widget never sees this Ctrl+Tab.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TabbedOptionsDialog::cmdOK_Click() {
  session_.prompter().ok(TabbedOptionsTextsOf(session_.Language).OkMessage, session_.AppTitle);
  accept();
}

void TabbedOptionsDialog::cmdCancel_Click() { reject(); }

void TabbedOptionsDialog::cmdApply_Click() {
  session_.prompter().ok(TabbedOptionsTextsOf(session_.Language).ApplyMessage, session_.AppTitle);
}

}  // namespace brindle
