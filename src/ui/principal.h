// The main window.
#pragma once

#include <QMainWindow>

namespace brindle {

class Principal : public QMainWindow {
  Q_OBJECT
 public:
  explicit Principal(QWidget* parent = nullptr);
};

}  // namespace brindle
