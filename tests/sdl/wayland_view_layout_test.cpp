// The saver's Wayland views as outputs come and go, without a compositor:
// which view shows the screen, which are let go of, and when the run ends.
#include "platform/wayland/view_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using wayland::LayoutChange;

// Views refer to an output by its address; the one-letter name only lets the tests spell a list of
// outputs as a short string.
struct Output {
    char name;
};

// The layout functions are handed a list of these directly, so they work on any view type with the
// members they use, and no real surface is needed.
struct FakeView {
    const Output* output = nullptr;
    bool closed = false;
    bool layer = true;
};

struct Views {
    std::vector<std::unique_ptr<FakeView>> list;
    // Letters are added as views are let go of, so a test checks the order as well as the set. The
    // callback reads the view's output, which must therefore still be set at that moment.
    std::string released;

    explicit Views(const std::vector<const Output*>& outputs, bool layer = true) {
        for (const Output* output : outputs)
            list.push_back(std::make_unique<FakeView>(FakeView{output, false, layer}));
    }
    // The outputs of the views in order, the screen's first.
    std::string Order() const {
        std::string order;
        // A view whose output has been cleared shows as '-', so it still counts in the order.
        for (const auto& view : list) order += view->output != nullptr ? view->output->name : '-';
        return order;
    }
    LayoutChange Gone(const Output& output, bool background = false) {
        return wayland::OutputGone(list, &output, background,
                                   [this](FakeView& view) { released += view.output->name; });
    }
    LayoutChange Drop(bool background = false) {
        return wayland::DropClosed(list, background,
                                   [this](FakeView& view) { released += view.output->name; });
    }
};

const Output a{'a'}, b{'b'}, c{'c'};

TEST(OutputGone, AnotherOutputGoingLeavesTheScreenWhereItIs) {
    Views views({&a, &b, &c});
    EXPECT_EQ(views.Gone(b), LayoutChange::None);
    EXPECT_EQ(views.Order(), "ac");
    EXPECT_EQ(views.released, "b");
}

TEST(OutputGone, TheScreensOutputGoingHandsTheScreenToTheNext) {
    Views views({&a, &b, &c});
    // a is at the front, so b moves up and holds the screen; that is why b going next counts as a
    // move too, leaving c.
    EXPECT_EQ(views.Gone(a), LayoutChange::ScreenMoved);
    EXPECT_EQ(views.Order(), "bc");
    EXPECT_EQ(views.Gone(b), LayoutChange::ScreenMoved);
    EXPECT_EQ(views.Order(), "c");
    EXPECT_EQ(views.released, "ab");
}

TEST(OutputGone, TheLastOutputGoingEndsTheRunAndKeepsTheView) {
    Views views({&a});
    EXPECT_EQ(views.Gone(a), LayoutChange::RunEnds);
    // Stops the test here on an empty list, where front() would be undefined.
    ASSERT_EQ(views.list.size(), 1u);
    EXPECT_TRUE(views.list.front()->closed);
    // The kept view must not go on pointing at an output that no longer exists.
    EXPECT_EQ(views.list.front()->output, nullptr);
    EXPECT_EQ(views.released, "");
}

TEST(OutputGone, ABackgroundLetsGoOfItsLastOutputAndWaits) {
    Views views({&a});
    // With background set, the same loss that ends a saver's run is no change, though the list is
    // left empty.
    EXPECT_EQ(views.Gone(a, true), LayoutChange::None);
    EXPECT_TRUE(views.list.empty());
    EXPECT_EQ(views.released, "a");
}

TEST(OutputGone, AnOutputWithoutAViewChangesNothing) {
    Views views({&a, &b});
    EXPECT_EQ(views.Gone(c), LayoutChange::None);
    EXPECT_EQ(views.Order(), "ab");
    EXPECT_EQ(views.released, "");
}

TEST(DropClosed, OtherClosedViewsAreLetGoOf) {
    Views views({&a, &b, &c});
    views.list[1]->closed = true;
    views.list[2]->closed = true;
    EXPECT_EQ(views.Drop(), LayoutChange::None);
    EXPECT_EQ(views.Order(), "a");
    EXPECT_EQ(views.released, "bc");
}

TEST(DropClosed, TheScreensClosedLayerGoesOverToTheNextOutput) {
    Views views({&a, &b, &c});
    views.list[0]->closed = true;
    views.list[2]->closed = true;
    EXPECT_EQ(views.Drop(), LayoutChange::ScreenMoved);
    EXPECT_EQ(views.Order(), "b");
    // The closed view behind the screen goes first, then the screen's own: c, then a.
    EXPECT_EQ(views.released, "ca");
}

TEST(DropClosed, ASaversLastClosedLayerStaysAndEndsTheRun) {
    Views views({&a});
    views.list[0]->closed = true;
    EXPECT_EQ(views.Drop(), LayoutChange::None);
    // Unlike after Gone, the view keeps its output, so this is "a" and not "-".
    EXPECT_EQ(views.Order(), "a");
    EXPECT_EQ(views.released, "");
}

TEST(DropClosed, ABackgroundsLastClosedLayerGoes) {
    Views views({&a});
    views.list[0]->closed = true;
    // ScreenMoved comes back even with no view left to take the screen, so it does not promise a
    // front view.
    EXPECT_EQ(views.Drop(true), LayoutChange::ScreenMoved);
    EXPECT_TRUE(views.list.empty());
}

TEST(DropClosed, AClosedWindowStaysWhateverElseIsCovered) {
    // A full-screen window the compositor closed: the user closed it.
    Views views({&a, &b}, false);
    views.list[0]->closed = true;
    // b is open and could take the screen, but with layer false the closed front view is not
    // replaced.
    EXPECT_EQ(views.Drop(), LayoutChange::None);
    EXPECT_EQ(views.Order(), "ab");
    EXPECT_EQ(views.released, "");
}

TEST(DropClosed, NoViewsIsNoChange) {
    Views views({});
    EXPECT_EQ(views.Drop(), LayoutChange::None);
}

}  // namespace
