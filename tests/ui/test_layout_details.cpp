#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <cstring>
#include <string>

#include "MainWindowFixture.h"
#include "TestReport.h"
#include "WidgetPictures.h"

namespace {

class LayoutDetailsTest : public MainWindowFixture {};

// The two windows share the button-face background, whatever colours the style gives the
// window and button roles (under Fusion the two are alike, which hid a difference).
TEST_F(LayoutDetailsTest, BothWindowsHaveTheButtonFaceBackground) {
    const QPalette saved = QApplication::palette();
    QPalette distinct = saved;
    distinct.setColor(QPalette::Window, QColor(250, 240, 200));
    distinct.setColor(QPalette::Button, QColor(190, 200, 215));
    QApplication::setPalette(distinct);
    start();
    for (QWidget* window : {static_cast<QWidget*>(form1), static_cast<QWidget*>(form2)}) {
        const QImage shot = window->grab().toImage();
        const std::string name = window->objectName().toStdString();
        EXPECT_EQ(shot.pixelColor(2, 2).name(), QString("#bec8d7")) << name;
        EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3).name(), QString("#bec8d7"))
            << name;
    }
    destroy();
    QApplication::setPalette(saved);
}

// The texts' faces are in place as soon as the windows are made, before the first paint:
// the fields take theirs only after the main window is shown.
TEST_F(LayoutDetailsTest, TheMainWindowsTextsHaveTheirFacesBeforeTheFirstPaint) {
    struct Expected {
        const char* name;
        int pixelHeight;
        bool bold;
        bool fixedPitch;
    };
    const Expected texts[] = {
        {"Edit1", 11, true, false},  {"Edit2", 11, true, false},  {"Edit5", 12, true, true},
        {"Edit7", 11, false, false}, {"Label1", 13, true, false}, {"Button11", 11, false, false},
    };
    create();
    for (const Expected& e : texts) {
        const auto* text = form1->findChild<QWidget*>(e.name);
        ASSERT_NE(text, nullptr) << e.name;
        const QFontInfo face(text->font());
        EXPECT_EQ(face.pixelSize(), e.pixelHeight) << e.name;
        EXPECT_EQ(face.bold(), e.bold) << e.name;
        EXPECT_EQ(face.fixedPitch(), e.fixedPitch) << e.name;
    }
}

// Each slider's thumb is 20 pixels across the groove, inside the slider, and a press on
// any part of it takes the thumb.
TEST_F(LayoutDetailsTest, TheSliderThumbsAreTwentyPixelsLong) {
    start();
    for (QSlider* slider : {form1->TrackBar1, form1->TrackBar2}) {
        const std::string name = slider->objectName().toStdString();
        const QStyleOptionSlider option = sliderOption(slider);
        EXPECT_EQ(slider->style()->pixelMetric(QStyle::PM_SliderControlThickness, &option, slider),
                  20)
            << name;
        const QRect thumb = sliderPart(slider, QStyle::SC_SliderHandle);
        EXPECT_EQ(thumb.height(), 20) << name;
        EXPECT_TRUE(slider->rect().contains(thumb)) << name;
        const QPoint lowEdge(thumb.center().x(), thumb.top() + 18);
        EXPECT_EQ(
            slider->style()->hitTestComplexControl(QStyle::CC_Slider, &option, lowEdge, slider),
            QStyle::SC_SliderHandle)
            << name;
    }
}

// The groove is highlighted from the minimum to the maximum on either side of the thumb,
// wherever the thumb stands.
TEST_F(LayoutDetailsTest, TheSliderSelectionCoversTheWholeRange) {
    start();
    for (QSlider* slider : {form1->TrackBar1, form1->TrackBar2}) {
        const std::string name = slider->objectName().toStdString();
        const QColor highlight = slider->palette().color(
            slider->isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
        for (const int value : {slider->minimum(), slider->maximum() / 2, slider->maximum()}) {
            slider->setValue(value);
            const QImage shot = slider->grab().toImage();
            const QRect groove = sliderPart(slider, QStyle::SC_SliderGroove);
            const QRect thumb = sliderPart(slider, QStyle::SC_SliderHandle);
            const QRect selection = sliderPart(slider, QStyle::SC_SliderGroove)
                                        .adjusted(thumb.width() / 2, 0, -thumb.width() / 2, 0);
            int highlighted = 0;
            int elsewhere = 0;
            for (int x = selection.left(); x <= selection.right(); ++x) {
                if (x >= thumb.left() - 1 && x <= thumb.right() + 1) {
                    continue;
                }
                ++(shot.pixelColor(x, groove.center().y()) == highlight ? highlighted : elsewhere);
            }
            EXPECT_GT(highlighted, 0) << name << " at " << value;
            EXPECT_EQ(elsewhere, 0) << name << " at " << value;
        }
    }
}

// A report row is drawn as the standard row drawing draws it: its text 2 pixels in from
// the row's left edge, vertically centred in the 13-pixel row.
TEST_F(LayoutDetailsTest, ReportRowsStartTwoPixelsIn) {
    start();
    TestReport report{};
    std::memcpy(report.testDigits, "12345678", 8);
    form2->buildReport(&report);
    form2->show();
    settle();
    QListWidget* list = form2->ListBox1;
    const QImage shot = list->viewport()->grab().toImage();
    const QColor background = list->palette().color(QPalette::Base);
    for (const int row : {2, 9, 10}) {
        const QRect rect = list->visualItemRect(list->item(row));
        const std::string expected =
            inkOfText(rect.size(), QRect(2, 0, rect.width() - 2, rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, list->item(row)->text(), list->font(),
                      list->palette().color(QPalette::Text), background);
        EXPECT_EQ(inkOf(shot.copy(rect), background), expected) << "row " << row;
    }
}

// The focused row carries a focus frame, even an empty one; a selected row is filled with
// the highlight colour.
TEST_F(LayoutDetailsTest, TheFocusedAndTheSelectedRowsAreMarked) {
    start();
    const TestReport report{};
    form2->buildReport(&report);
    form2->show();
    settle();
    QListWidget* list = form2->ListBox1;
    ASSERT_TRUE(list->hasFocus());
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                            QItemSelectionModel::NoUpdate);
    list->item(4)->setSelected(true);
    const QImage shot = list->viewport()->grab().toImage();
    const QColor background = list->palette().color(QPalette::Base);

    const QRect focused = list->visualItemRect(list->item(0));
    EXPECT_NE(inkOf(shot.copy(focused), background), "0,0 0x0");
    const QRect empty = list->visualItemRect(list->item(1));
    EXPECT_EQ(inkOf(shot.copy(empty), background), "0,0 0x0");
    const QRect selected = list->visualItemRect(list->item(4));
    const QColor highlight = list->palette().color(
        list->isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    EXPECT_EQ(shot.pixelColor(selected.right() - 2, selected.center().y()).name(),
              highlight.name());
}

}  // namespace
