/*
 * Subscribes, unsubscribes and raises in turn, with one handler removing another in the middle of
 * a raise.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Event, RaisesInSubscriptionOrderAndSurvivesChangesDuringARaise) {
    engine::Event<int> event;
    std::vector<int> seen;
    event.Raise(1);  // no subscribers: nothing happens
    // Declared ahead of the first handler, which captures it by reference and reads the id
    // assigned further down.
    int second = 0;
    int first = event.Subscribe([&](int v) {
        seen.push_back(v * 10);
        event.Unsubscribe(second);  // removed during the raise: not called in it
    });
    second = event.Subscribe([&](int v) { seen.push_back(v * 100); });
    event.Subscribe([&](int v) { seen.push_back(v); });
    event.Raise(2);
    // 2 gives 20 from the first handler and 2 from the third; the removed one would have added
    // 200.
    EXPECT_EQ(seen, (std::vector<int>{20, 2}));
    event.Unsubscribe(first);
    event.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{20, 2, 3}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}
