#pragma once

#include <QWidget>
#include <string>
#include <vector>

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

    // Replaces the list's content with the report and the lines after it; does not show the
    // window.
    void buildReport(const TestReport* report, const std::vector<std::string>& after = {});

    void SetStatic();
    void CloseResults();
    void SetFrontFocus();

  protected:
    void resizeEvent(QResizeEvent* event) override;
};
