#include "platform/progress_dialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

#include "platform/qt_prompter.h"

namespace brindle {

namespace {
// The dialog's scale: the work's steps are shown as thousandths.
constexpr int kScale = 1000;
}  // namespace

ProgressDialog::ProgressDialog(QWidget* owner, const std::string& label, ProgressTiming timing)
    : owner_(owner), label_(ToQString(label)), timing_(timing) {}

ProgressDialog::~ProgressDialog() = default;

bool ProgressDialog::advance(std::uint64_t done, std::uint64_t total) {
  if (stopped_) return false;
  // The work starts with its first step (a question asked before it, such
  // as a hard disk's drive, takes no time of the delay).
  if (!started_.isValid()) started_.start();
  if (dialog_ && dialog_->wasCanceled()) {
    stopped_ = true;
    return false;
  }
  // Most steps cost one look at the clock.
  if (sinceEvents_.isValid() && sinceEvents_.elapsed() < timing_.EventsEveryMs) return true;
  if (!dialog_ && started_.elapsed() < timing_.DelayMs) return true;
  sinceEvents_.start();
  if (!dialog_) {
    // The dialog's own Cancel button, in the language Qt speaks.
    dialog_ = std::make_unique<QProgressDialog>(owner_.data());
    dialog_->setObjectName("Progress");
    dialog_->setWindowTitle("Brindlemark");
    dialog_->setLabelText(label_);
    dialog_->setRange(0, kScale);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->show();
  }
  const auto shown = total == 0 ? 0 : static_cast<int>(std::min(done, total) * kScale / total);
  if (dialog_->value() != shown) dialog_->setValue(shown);
  QCoreApplication::processEvents();
  if (dialog_->wasCanceled()) stopped_ = true;
  return !stopped_;
}

StartProgress ProgressDialogs(ProgressTiming timing) {
  return [timing](QWidget* owner, const std::string& label) -> std::unique_ptr<Progress> {
    return std::make_unique<ProgressDialog>(owner, label, timing);
  };
}

}  // namespace brindle
