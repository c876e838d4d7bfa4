#include "Unit2.h"

#include <QListWidget>
#include <QPushButton>

#include "AppIcon.h"
#include "ButtonFace.h"
#include "ClassicFonts.h"
#include "ExposeWatcher.h"
#include "FixedRowList.h"
#include "Focus.h"
#include "ReportLines.h"
#include "TabOrder.h"
#include "WindowPlacement.h"

namespace {

// The 338 x 393 window less a usual frame and caption.
constexpr int kClientWidth = 330;
constexpr int kClientHeight = 366;
constexpr int kRowHeight = 13;

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Result"));
    setWindowIcon(appIcon());
    setFont(classicFont(QStringLiteral("MS Sans Serif"), 11));
    useButtonFaceBackground(this);
    // Closing from the frame only hides this window; it must neither be freed nor end the run.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Result report"));
    ListBox1->setGeometry(16, 16, 297, 289);
    useFixedRows(ListBox1);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("OK"));
    Button1->setGeometry(56, 320, 209, 33);
    connect(Button1, &QPushButton::clicked, this, &TForm2::CloseResults);
    setTabChain({ListBox1, Button1});

    setFixedSize(kClientWidth, kClientHeight);
    centreOnScreen(this);
    new ExposeWatcher(this, [this] { SetFrontFocus(); });
}

void TForm2::buildReport(const TestReport* report, const std::vector<std::string>& after) {
    ListBox1->clear();
    std::vector<std::string> lines = buildReportLines(*report);
    lines.insert(lines.end(), after.begin(), after.end());
    for (const std::string& line : lines) {
        appendFixedRow(ListBox1, QString::fromLatin1(line.data(), qsizetype(line.size())),
                       kRowHeight);
    }
}

void TForm2::SetStatic() {
    setFixedHeight(kClientHeight);
    setFixedWidth(kClientWidth);
}

void TForm2::CloseResults() {
    hide();
}

void TForm2::SetFrontFocus() {
    if (isVisible()) {
        requestFocus(ListBox1);
    }
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SetStatic();
}
