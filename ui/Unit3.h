#pragma once

#include <QWidget>

class QLabel;

// The splash window shown for the first seconds of a run. It has no behaviour of its own:
// the program entry shows it and the main window hides it.
class TForm3 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm3(QWidget* parent = nullptr);

    // Shows the window on top, in the middle of the primary screen.
    void showCentred();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label6;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
};
