#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
struct TestReport;

// The Result window: the report of the last successful test, kept until the next one.
class TForm2 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);

    QPushButton* Button1;
    QListWidget* ListBox1;

    // Replaces the list's content with the report; does not show the window.
    void buildReport(const TestReport* report);

    void SetStatic();
    void CloseResults();
    void SetFrontFocus();

  protected:
    void resizeEvent(QResizeEvent* event) override;
};
