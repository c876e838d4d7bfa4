#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "FixedRowList.h"
#include "TrackBar.h"
#include "WidgetPictures.h"

namespace {

// Where the thumb's centre stands when the track bar is at `value`.
int thumbCentreAt(TrackBar& bar, int value) {
    bar.setValue(value);
    return sliderPart(&bar, QStyle::SC_SliderHandle).center().x();
}

// The groove is highlighted between the thumb's places at the selection's two ends, and
// nowhere else.
TEST(TrackBarTest, HighlightsTheGrooveBetweenTheSelectionsEndsOnly) {
    TrackBar bar(20);
    bar.setGeometry(0, 0, 249, 25);
    bar.setRange(0, 100);
    bar.setTickPosition(QSlider::TicksBelow);
    bar.setSelection(20, 60);
    const int from = thumbCentreAt(bar, 20);
    const int to = thumbCentreAt(bar, 60);
    bar.setValue(100);  // the thumb out of the way
    const QImage shot = bar.grab().toImage();
    const int row = sliderPart(&bar, QStyle::SC_SliderGroove).center().y();
    const QColor highlight = bar.palette().color(QPalette::Inactive, QPalette::Highlight);

    struct Place {
        int x;
        bool highlighted;
    };
    for (const Place place :
         {Place{from - 3, false}, Place{from + 1, true}, Place{(from + to) / 2, true},
          Place{to - 1, true}, Place{to + 3, false}}) {
        EXPECT_EQ(shot.pixelColor(place.x, row) == highlight, place.highlighted)
            << "x " << place.x << " (selection " << from << " to " << to << ")";
    }
}

// In a right-to-left layout a row's text starts 2 pixels in from the right edge.
TEST(StandardRowDrawingTest, RightToLeftTextStartsTwoPixelsFromTheRight) {
    QListWidget list;
    list.setLayoutDirection(Qt::RightToLeft);
    list.resize(200, 60);
    useFixedRows(&list);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    appendFixedRow(&list, "", 13);  // the current row, which carries the focus frame
    appendFixedRow(&list, "STYLE : 12", 13);
    const QRect rect = list.visualItemRect(list.item(1));
    const QColor background = list.palette().color(QPalette::Base);
    const QImage shot = list.viewport()->grab().toImage().copy(rect);
    EXPECT_EQ(inkOf(shot, background),
              inkOfText(rect.size(), QRect(0, 0, rect.width() - 2, rect.height()),
                        Qt::AlignRight | Qt::AlignVCenter, "STYLE : 12", list.font(),
                        list.palette().color(QPalette::Text), background));
}

}  // namespace
