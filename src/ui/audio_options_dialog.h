// The audio options dialog (caption "Audio Convert"): edits the
// [Audio Options] section the WAV synthesis reads. Its rules (the lists,
// what is loaded and stored, the derived figures, the captions) are the
// plain functions of settings/audio_options.h; the dialog only shows them.
//
// Controls keep the names the language section uses for them (objectName):
// the lists WavFormat ... Output, the boxes BlockAlin, ByteRate, Size and
// Increment, the slider Volumen, the check box Show, the buttons Ok, Cancel
// and Default, their labels and the frames WAV, frequencies and Silences.
// The lists are editable, so that a stored value that matches no item
// still shows as it is. What the WAV synthesis would not use as it stands
// (a rate, a frequency, a silence or a volume out of its range) is shown as
// the synthesis uses it, with a message, when the dialog opens and at Ok;
// the slider stands for the Volume key.
#pragma once

#include <QDialog>
#include <vector>

#include "core/session.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

namespace brindle {

class AudioOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  AudioOptionsDialog(Session& session, QWidget* parent = nullptr);

  // Opens a fresh dialog modally.
  static void Open(Session& session, QWidget* parent);

  QComboBox* list(const char* name) const;
  QLineEdit* figure(const char* name) const;

  // Handlers, named after their controls.
  void Ok_Click();
  void Cancel_Click();
  void Default_Click();
  void RecalcAudioFields();

 private:
  std::vector<std::string> texts() const;
  void showTexts(const std::vector<std::string>& texts);
  Session& session_;
  std::vector<QComboBox*> lists_;
  QSlider* volume_ = nullptr;
};

}  // namespace brindle
