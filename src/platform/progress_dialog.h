// Long work in the window (reading or making cassette audio, reading the
// part of a hard-disk file, putting many files) goes through a Progress
// shown as a modal progress dialog with a Cancel button.
//
// Nothing shows for work that ends within the delay (about a second from its
// first step). Once
// the dialog shows, the window is kept alive: its events are handled as the
// work advances (a few times a second), while the dialog keeps the user's
// input to itself. Cancel (or Esc) tells the work to stop at its next step.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/progress.h"

class QProgressDialog;

namespace brindle {

// How soon the dialog shows and how often the window's events are handled.
struct ProgressTiming {
  int DelayMs = 1000;
  int EventsEveryMs = 50;
};

class ProgressDialog final : public Progress {
 public:
  // label: what the work does, as the dialog says it (Windows-1252).
  ProgressDialog(QWidget* owner, const std::string& label, ProgressTiming timing = {});
  ~ProgressDialog() override;
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  bool advance(std::uint64_t done, std::uint64_t total) override;

  // The dialog once it shows; nullptr before.
  QProgressDialog* dialog() const { return dialog_.get(); }

 private:
  QPointer<QWidget> owner_;
  QString label_;
  ProgressTiming timing_;
  std::unique_ptr<QProgressDialog> dialog_;
  QElapsedTimer started_;
  QElapsedTimer sinceEvents_;
  bool stopped_ = false;
};

// Starts the progress of a piece of long work over owner; the work's
// dialog closes when the Progress is destroyed.
using StartProgress =
    std::function<std::unique_ptr<Progress>(QWidget* owner, const std::string& label)>;

// Progress dialogs with the timing given.
StartProgress ProgressDialogs(ProgressTiming timing = {});

}  // namespace brindle
