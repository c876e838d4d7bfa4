#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstring>

#include "ReportLines.h"
#include "TestReport.h"
#include "Unit2.h"

namespace {

TestReport reportOf(const char* digits, int testStyle, int storedStyle) {
    TestReport report{};
    std::memcpy(report.testDigits, digits, sizeof report.testDigits);
    report.testStyleLevel = testStyle;
    report.storedStyleLevel = storedStyle;
    report.testNumericLevel = 4;
    report.storedNumericLevel = 6;
    return report;
}

QStringList rowsOf(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) {
        rows << list->item(i)->text();
    }
    return rows;
}

QWidget* nextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    return next;
}

class ResultWindow : public ::testing::Test {
  protected:
    void showAndSettle() {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // One pass delivers the exposure, the next runs the queued paint handler.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    ~ResultWindow() override { delete window; }

    // Held on the heap so that a window freed on closing shows as a failure, not a crash.
    QPointer<TForm2> window = new TForm2;
    TForm2& form = *window;
};

TEST_F(ResultWindow, StartsHiddenWithItsLayout) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Result");
    EXPECT_EQ(form.size(), QSize(330, 366));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_FALSE(form.windowIcon().isNull());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    struct Control {
        QWidget* widget;
        const char* name;
        const char* accessibleName;
        QRect geometry;
    };
    const Control controls[] = {
        {form.ListBox1, "ListBox1", "Result report", QRect(16, 16, 297, 289)},
        {form.Button1, "Button1", "OK", QRect(56, 320, 209, 33)},
    };
    for (const Control& c : controls) {
        EXPECT_EQ(form.findChild<QWidget*>(c.name), c.widget) << c.name;
        EXPECT_EQ(c.widget->accessibleName(), c.accessibleName) << c.name;
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.name;
    }
    EXPECT_EQ(form.Button1->text(), "OK");
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_EQ(nextTabStop(&form), form.ListBox1);
    EXPECT_EQ(nextTabStop(form.ListBox1), form.Button1);
}

TEST_F(ResultWindow, EachReportReplacesTheLastOne) {
    const TestReport first = reportOf("11112222", 3, 9);
    const TestReport second = reportOf("87654321", 30, 9);
    form.buildReport(&first);
    form.buildReport(&second);

    QStringList expected;
    for (const std::string& line : buildReportLines(second)) {
        expected << QString::fromStdString(line);
    }
    EXPECT_EQ(rowsOf(form.ListBox1), expected);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ResultWindow, RowsAreThirteenPixelsAndAllFitUncut) {
    const TestReport report = reportOf("12345678", 1, 2);
    form.buildReport(&report);
    showAndSettle();

    QListWidget* list = form.ListBox1;
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_EQ(list->visualItemRect(list->item(i)).height(), 13) << "row " << i;
    }
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    EXPECT_LE(last.bottom(), list->viewport()->height());
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
}

TEST_F(ResultWindow, OkAndTheFrameOnlyHideTheWindowAndKeepTheReport) {
    const TestReport report = reportOf("12345678", 1, 2);
    form.buildReport(&report);
    const QStringList rows = rowsOf(form.ListBox1);

    showAndSettle();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());

    showAndSettle();
    EXPECT_TRUE(form.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(rowsOf(form.ListBox1), rows);
}

TEST_F(ResultWindow, AResizeIsUndone) {
    showAndSettle();
    // As if a window manager ignored the size constraints.
    form.setMinimumSize(0, 0);
    form.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form.resize(500, 200);
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(330, 366));
    EXPECT_EQ(form.minimumSize(), QSize(330, 366));
    EXPECT_EQ(form.maximumSize(), QSize(330, 366));
}

TEST_F(ResultWindow, FocusReturnsToTheListWheneverTheWindowIsExposed) {
    showAndSettle();
    EXPECT_TRUE(form.ListBox1->hasFocus());

    form.Button1->setFocus();
    ASSERT_TRUE(form.Button1->hasFocus());
    form.hide();
    showAndSettle();
    // The window's active control; offscreen does not activate a window shown again.
    EXPECT_EQ(form.focusWidget(), form.ListBox1);
}

}  // namespace
