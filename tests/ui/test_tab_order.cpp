#include <QApplication>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace {

// A component's place among the children of its parent, as the layout tables give it; the
// panels whose order the tables leave open keep their order in the tables.
struct TabPlace {
    const char* name;
    int tabOrder;
};

using TabTables = std::map<std::string, std::vector<TabPlace>>;

const TabTables kMainWindowTables = {
    {"Form1",
     {{"Edit1", 0}, {"Edit2", 1}, {"Panel1", 2}, {"Edit7", 3}, {"TrackBar2", 4}, {"TrackBar1", 5}}},
    {"Panel1", {{"Panel3", 0}}},
    {"Panel3", {{"Edit5", 0}, {"Panel4", 1}, {"Panel6", 2}}},
    {"Panel4", {{"Panel5", 0}}},
    {"Panel5",
     {{"Button7", 6},
      {"Button8", 7},
      {"Button9", 8},
      {"Button4", 3},
      {"Button5", 4},
      {"Button6", 5},
      {"Button1", 0},
      {"Button2", 1},
      {"Button3", 2},
      {"Button10", 9}}},
    {"Panel6", {{"Panel7", 0}}},
    {"Panel7", {{"Button11", 0}, {"Button12", 1}, {"Button13", 2}}},
};

const TabTables kResultWindowTables = {
    {"Form2", {{"ListBox1", 0}, {"Button1", 1}}},
};

// The controls in the order Tab visits them: each parent's children by their tab order, a
// panel standing for its own children in their order.
void appendInTabOrder(const TabTables& tables, const std::string& parent,
                      std::vector<std::string>& order) {
    std::vector<TabPlace> children = tables.at(parent);
    std::sort(children.begin(), children.end(),
              [](const TabPlace& a, const TabPlace& b) { return a.tabOrder < b.tabOrder; });
    for (const TabPlace& child : children) {
        if (tables.count(child.name) != 0) {
            appendInTabOrder(tables, child.name, order);
        } else {
            order.emplace_back(child.name);
        }
    }
}

std::vector<std::string> tabOrderOf(const TabTables& tables, const std::string& window) {
    std::vector<std::string> order;
    appendInTabOrder(tables, window, order);
    return order;
}

// The window's focus chain from its first tab stop, enabled or not, once round.
std::vector<std::string> focusChainOf(QWidget* window, const std::string& first) {
    QWidget* start = window->findChild<QWidget*>(QString::fromStdString(first));
    std::vector<std::string> chain;
    QWidget* widget = start;
    do {
        if (widget->focusPolicy() & Qt::TabFocus) {
            chain.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return chain;
}

using TabOrderTest = MainWindowFixture;

TEST_F(TabOrderTest, EachWindowsFocusChainFollowsItsTables) {
    start();
    struct Window {
        QWidget* widget;
        const TabTables& tables;
    };
    for (const Window& window :
         {Window{form1, kMainWindowTables}, Window{form2, kResultWindowTables}}) {
        const std::string name = window.widget->objectName().toStdString();
        const std::vector<std::string> expected = tabOrderOf(window.tables, name);
        EXPECT_EQ(focusChainOf(window.widget, expected.front()), expected) << name;
    }
}

// What Tab reaches from the keypad field, and Shift+Tab back: every enabled control once, in
// the tables' order (the two disabled read-outs are passed over).
TEST_F(TabOrderTest, TabFromTheKeypadFieldReachesTheNSliderFirst) {
    start();
    clock.advance(6000);
    ASSERT_TRUE(form1->Edit7->hasFocus());
    std::vector<std::string> expected = tabOrderOf(kMainWindowTables, "Form1");
    expected.erase(
        std::remove_if(
            expected.begin(), expected.end(),
            [this](const std::string& name) {
                return !form1->findChild<QWidget*>(QString::fromStdString(name))->isEnabled();
            }),
        expected.end());
    const auto keypadField = std::find(expected.begin(), expected.end(), "Edit7");
    std::rotate(expected.begin(), keypadField + 1, expected.end());

    std::vector<std::string> forwards;
    for (std::size_t press = 0; press < expected.size(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forwards.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(forwards.front(), "TrackBar2");
    EXPECT_EQ(forwards, expected);

    std::vector<std::string> backwards;
    for (std::size_t press = 0; press < expected.size(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backwards.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    // From the keypad field back through the same controls, ending where it began.
    std::vector<std::string> reversed(expected.rbegin(), expected.rend());
    std::rotate(reversed.begin(), reversed.begin() + 1, reversed.end());
    EXPECT_EQ(backwards, reversed);
}

}  // namespace
