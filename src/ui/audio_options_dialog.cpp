/*
 * Builds the "Audio Convert" dialog in code and leaves its rules to the audio-option functions.
 * The constructor creates three framed groups and a trailing form. Every editable list is appended
 * to lists_ in creation order, which is the order texts() reads and showTexts() writes, and those
 * vectors are matched by position with the ones the load, range and store functions use. Stored
 * texts are shown with signals blocked, captions from the language section replace the built-in
 * ones by object name, and the read-only figures follow the rate, bits and channel lists. Ok
 * stores only texts that need no correction.
 */
#include "ui/audio_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/qt_prompter.h"
#include "settings/audio_options.h"
#include "settings/audio_values.h"

namespace brindle {
AudioOptionsDialog::AudioOptionsDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName("AudioConvert");
  setWindowTitle("Audio Convert");
  auto* outer = new QVBoxLayout(this);

  // Each frame gets its own form layout, and the pair lets callers add rows to it.
  auto makeFrame = [&](const char* name, const char* caption) {
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(name);
    outer->addWidget(frame);
    auto* form = new QFormLayout(frame);
    return std::pair{frame, form};
  };
  // With a unit, the field and a unit label share one row beside the caption.
  auto addLabel = [&](QFormLayout* form, const char* name, const char* caption, QWidget* field,
                      const char* unit = nullptr) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    if (unit == nullptr) {
      form->addRow(label, field);
      return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(new QLabel(unit, this));
    form->addRow(label, row);
  };
  // The box is filled from the AudioOptionLists entry whose Name equals the box's object name.
  // With no match it starts empty and still accepts typed text.
  auto addList = [&](QFormLayout* form, const char* name, const char* label, const char* caption,
                     const char* unit = nullptr) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    for (const AudioOptionList& l : AudioOptionLists())
      if (l.Name == name)
        for (std::string_view item : l.Items) box->addItem(ToQString(item));
    // A list's position in lists_ is its index into the option text vectors.
    lists_.push_back(box);
    addLabel(form, label, caption, box, unit);
    return box;
  };
  // Read-only boxes for figures derived from the lists, filled by RecalcAudioFields.
  auto addFigure = [&](QFormLayout* form, const char* name, const char* label, const char* caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    addLabel(form, label, caption, edit);
  };

  auto [wav, wavForm] = makeFrame("WAV", "WAV Format");
  addList(wavForm, "WavFormat", "LabelWavFormat", "WAV Format:");
  addList(wavForm, "SampleRate", "LabelSampleRate", "Sample Rate:");
  addList(wavForm, "BitsPerSample", "LabelBitsPerSample", "Bits per Sample:");
  addList(wavForm, "NumChannels", "LabelNumChannels", "Num Channels:");
  addFigure(wavForm, "BlockAlin", "LabelBlockAlining", "Block Alining:");
  addFigure(wavForm, "ByteRate", "LabelByteRate", "Byte Rate:");
  auto [freq, freqForm] = makeFrame("frequencies", "frequencies");
  addList(freqForm, "Frec1200", "LabelZeros1200", "Zeros (0):");
  addList(freqForm, "Frec2400", "LabelOnes2400", "Ones (1):");
  auto [sil, silForm] = makeFrame("Silences", "Silences");
  addList(silForm, "SilenceStart", "LabelSilenceStart", "At the beginning:", "ms");
  addList(silForm, "SilenceHeader", "LabelSilenceHeader", "After Header :", "ms");
  addList(silForm, "SilenceBlock", "LabelSilenceBlock", "Before each block:", "ms");
  addFigure(silForm, "Increment", "LabelIncrement", "Increment in Bytes :");
  addFigure(silForm, "Size", "LabelSize", "Size Approx for 1 minute :");
  auto* rest = new QFormLayout;
  outer->addLayout(rest);
  // The slider stands for the Volume key: the level the synthesis uses.
  const AudioValueRule& volume = *FindAudioValueRule("Volume");
  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName("Volumen");
  // The slider's range and starting value come from the Volume rule; the stored volume replaces
  // the starting value a few lines later.
  volume_->setRange(static_cast<int>(volume.Low), static_cast<int>(volume.High));
  volume_->setValue(static_cast<int>(volume.Default));
  addLabel(rest, "LabelVolume", "Volume:", volume_);
  addList(rest, "Output", "LabelOutput", "Output :");
  auto* show = new QCheckBox("Show Menu before convert?", this);
  show->setObjectName("Show");
  outer->addWidget(show);

  auto* buttons = new QHBoxLayout;
  outer->addLayout(buttons);
  // The buttons are found again by object name below, so these names have to match the findChild
  // lookups.
  for (const char* name : {"Ok", "Cancel", "Default"}) {
    auto* b = new QPushButton(name, this);
    b->setObjectName(name);
    buttons->addWidget(b);
  }
  connect(findChild<QPushButton*>("Ok"), &QPushButton::clicked, this, [this] { Ok_Click(); });
  connect(findChild<QPushButton*>("Cancel"), &QPushButton::clicked, this, [this] { Cancel_Click(); });
  connect(findChild<QPushButton*>("Default"), &QPushButton::clicked, this, [this] { Default_Click(); });

  // Load: the stored texts, without the lists' own signals, each as the
  // synthesis uses it.
  std::vector<std::string> stored = LoadAudioOptions(session_);
  // Corrects the loaded texts in place wherever the synthesis would not use them, and returns the
  // changes for the message at the end.
  std::vector<AudioOptionChange> changes = BringAudioOptionsIntoRange(stored);
  volume_->setValue(LoadAudioVolume(session_, changes));
  // The texts are written with signals blocked, so loading runs no recalculation per list; a
  // single recalculation follows below.
  showTexts(stored);
  // Captions of the session's language section replace the built-in ones. Names are matched
  // against every child widget ignoring case, and only labels, buttons, check boxes and frames
  // take text.
  for (const auto& [name, caption] : AudioCaptions(session_.IniLines, session_.Language.Section)) {
    const QString key = ToQString(name).toLower();
    for (QWidget* w : findChildren<QWidget*>()) {
      if (w->objectName().toLower() != key) continue;
      const QString text = ToQString(caption);
      if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
      else if (auto* b = qobject_cast<QPushButton*>(w)) b->setText(text);
      else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setText(text);
      else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
    }
  }
  // Only edits in these three lists recalculate the figures at once.
  for (const char* name : {"SampleRate", "BitsPerSample", "NumChannels"})
    connect(list(name), &QComboBox::currentTextChanged, this, [this] { RecalcAudioFields(); });
  RecalcAudioFields();
  // The message is shown only after the lists hold the corrected values.
  if (!changes.empty())
    session_.prompter().ok(AudioOptionChangesText(changes, false, session_.Language), session_.AppTitle,
                           PromptIcon::Exclamation);
}

void AudioOptionsDialog::Open(Session& session, QWidget* parent) {
  AudioOptionsDialog dialog(session, parent);
  dialog.exec();
}

// Both lookups go by object name and return nullptr when no child has that name.
QComboBox* AudioOptionsDialog::list(const char* name) const { return findChild<QComboBox*>(name); }
QLineEdit* AudioOptionsDialog::figure(const char* name) const { return findChild<QLineEdit*>(name); }

std::vector<std::string> AudioOptionsDialog::texts() const {
  std::vector<std::string> out;
  for (QComboBox* box : lists_) out.push_back(FromQString(box->currentText()));
  return out;
}

void AudioOptionsDialog::RecalcAudioFields() {
  const AudioFigures f = brindle::RecalcAudioFields(texts());
  figure("BlockAlin")->setText(ToQString(f.BlockAlin));
  figure("ByteRate")->setText(ToQString(f.ByteRate));
  figure("Increment")->setText(ToQString(f.Increment));
  figure("Size")->setText(ToQString(f.Size));
}

void AudioOptionsDialog::showTexts(const std::vector<std::string>& texts) {
  // Stops at the shorter of the two, so a short vector leaves the remaining lists unchanged.
  for (std::size_t i = 0; i < lists_.size() && i < texts.size(); ++i) {
    // Blocks currentTextChanged so that writing many lists does not recalculate once for each.
    const QSignalBlocker block(lists_[i]);
    lists_[i]->setEditText(ToQString(texts[i]));
  }
}

void AudioOptionsDialog::Ok_Click() {
  // A value typed that the synthesis would not use is shown as it would be
  // used, and stored only once the user has seen it.
  std::vector<std::string> shown = texts();
  // shown is corrected in place, as at load time.
  const std::vector<AudioOptionChange> changes = BringAudioOptionsIntoRange(shown);
  // Any correction stops the store: the corrected texts go back into the lists and the dialog
  // stays open, so a second Ok stores them once nothing needs changing.
  if (!changes.empty()) {
    showTexts(shown);
    RecalcAudioFields();
    session_.prompter().ok(AudioOptionChangesText(changes, true, session_.Language), session_.AppTitle,
                           PromptIcon::Exclamation);
    return;
  }
  // The list texts are stored first, then the slider's volume, and only then does the dialog close
  // with accept.
  StoreAudioOptions(session_, shown);
  StoreAudioVolume(session_, volume_->value());
  accept();
}

void AudioOptionsDialog::Cancel_Click() { reject(); }

void AudioOptionsDialog::Default_Click() {
  // Each list goes back to its first item. The edit text is set as well, so a typed value is
  // replaced even when index 0 was already current; a list with no items gets an empty text.
  for (QComboBox* box : lists_) {
    box->setCurrentIndex(0);
    box->setEditText(box->itemText(0));
  }
  // Nothing is stored here: Default only changes what is shown until Ok.
  volume_->setValue(110);
  RecalcAudioFields();
}

}  // namespace brindle
