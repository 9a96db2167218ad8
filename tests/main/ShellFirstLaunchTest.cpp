/*
 * Runs the whole app over different states of its local store and checks whether the start shows
 * the onboarding carousel or goes to Home. A test writes a store, starts the document, advances
 * the virtual clock, then reads the controller and a freshly opened store. The wall clock is
 * pinned throughout, so an install date written by the start can be compared exactly. The last
 * test starts twice in one app storage and resets the in-memory state by hand in between, so that
 * the second start depends on what the first one stored.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "main/Index.h"
#include "main/Main.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "main/lx/OnBoarding.h"
#include "main/lx/PageId.h"
#include "platform/device/Application.h"
#include "platform/device/Services.h"
#include "platform/storage/LocalStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/WallClock.h"
#include "platform/tween/Tween.h"
#include "tests/main/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

// Differs from kNow, so that a check can tell a date that was kept from one the start has just
// written.
constexpr std::int64_t kEarlierLaunch = 1700000000000;
constexpr std::int64_t kNow = 1717416000000;  // 2024-06-03 12:00 UTC

enum class Store { None, Empty, WithDate, DataWithoutDate, OtherVersionWithDate };

struct FirstLaunchCase {
    const char* name;
    Store store;
    bool laterLaunch;
    // The install date the store of this version holds after the start.
    std::int64_t installDate;
};

// Only a date in the installed version's own store makes a later launch. Stored data alone does
// not: the row with volume 3 still gets the carousel and then kNow as its date.
const FirstLaunchCase kFirstLaunch[] = {
    {"no store", Store::None, false, kNow},
    {"an empty store", Store::Empty, false, kNow},
    {"a store with its install date", Store::WithDate, true, kEarlierLaunch},
    {"a store with data but no install date gets one", Store::DataWithoutDate, false, kNow},
    {"only another version's store", Store::OtherVersionWithDate, false, kNow},
};

class ShellFirstLaunch : public ShellFixture,
                         public ::testing::WithParamInterface<FirstLaunchCase> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Pinned before the test body starts the document, so a new install date equals kNow to
        // the millisecond.
        platform::WallClock::setNowOverride(kNow);
    }
    void TearDown() override {
        // The override is static state and would otherwise carry over into the tests that run next
        // in this process.
        platform::WallClock::setNowOverride(std::nullopt);
        ShellFixture::TearDown();
    }
    // Must give the same name as ShellFixture::markLaunchedBefore and the app itself, or the start
    // would not see the store written here.
    static std::string storeName(const std::string& version) { return "Lumexa-" + version; }
    static std::string installed() { return platform::Services::application()->installedVersion(); }
    // Writes the store a case starts with; the handle is dropped so the start opens it afresh.
    static void writeStore(Store kind) {
        // Returns before open, so this case differs from Empty, which opens and flushes a store
        // without keys.
        if (kind == Store::None) return;
        const std::string name =
            kind == Store::OtherVersionWithDate ? storeName("0.9.1") : storeName(installed());
        auto store = platform::LocalStore::open(name);
        // A failed ASSERT leaves only this helper; the test body would still go on.
        ASSERT_TRUE(store);
        if (kind == Store::WithDate || kind == Store::OtherVersionWithDate)
            store->set("install-date", kEarlierLaunch);
        if (kind == Store::DataWithoutDate) store->set("volume", 3);
        ASSERT_TRUE(store->flush());
    }
};

TEST_P(ShellFirstLaunch, TheStoreDecidesBetweenTheCarouselAndHome) {
    const FirstLaunchCase& row = GetParam();
    writeStore(row.store);
    startDocument();
    host.advance(1500);

    EXPECT_EQ(MainLX::SKIP_INTRO, row.laterLaunch);
    ASSERT_TRUE(controller().onboarding());
    EXPECT_EQ(controller().onboarding()->visible(), !row.laterLaunch);
    // -1 means no page is on screen yet, which is how the shell stands while the carousel is up.
    EXPECT_EQ(controller().hscroll(), row.laterLaunch ? PageId::HOME : -1);

    auto store = platform::LocalStore::open(storeName(installed()));
    ASSERT_TRUE(store);
    const auto date = store->get("install-date");
    ASSERT_TRUE(date) << "the next start must find a date";
    // The store hands numbers back as double. Both dates are far below 2^53, so the comparison is
    // exact.
    EXPECT_EQ(date->asNumber(), static_cast<double>(row.installDate));
    EXPECT_FALSE(store->hasPendingChanges()) << "the date is flushed at once";
    if (row.store == Store::DataWithoutDate) {
        ASSERT_TRUE(store->get("volume"));
        EXPECT_EQ(store->get("volume")->asNumber(), 3) << "other data is kept";
    }
    if (row.store == Store::OtherVersionWithDate) {
        auto other = platform::LocalStore::open(storeName("0.9.1"));
        ASSERT_TRUE(other);
        EXPECT_EQ(other->get("install-date")->asNumber(), static_cast<double>(kEarlierLaunch))
            << "another version's store is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ShellFirstLaunch, ::testing::ValuesIn(kFirstLaunch),
                         [](const ::testing::TestParamInfo<FirstLaunchCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores: "no
                             // store" becomes "no_store". Names in the table must stay distinct
                             // after this. The cast keeps isalnum away from negative char values,
                             // for which it is undefined.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(ShellFirstLaunch, TheCarouselShowsOnceThenTheNextStartGoesStraightHome) {
    writeStore(Store::DataWithoutDate);
    startDocument();
    host.advance(1500);
    ASSERT_TRUE(controller().onboarding()->visible());
    controller().onboarding()->skip();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::HOME);

    // A second start of the same version in the same app storage.
    host.stage().removeChild(*document);
    // Both references go before the statics are reset, so the old document and controller do not
    // live on into the second start. The storage folder override is left alone, which lets that
    // start find the first one's date.
    document.reset();
    controller_.reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
    Index::resetSwitches();
    Main::resetStatics();
    IndexLX::resetState();
    // Cleared so that the true expected below can come only from the second start reading the
    // store.
    MainLX::SKIP_INTRO = false;
    startDocument();
    host.advance(1500);
    EXPECT_TRUE(MainLX::SKIP_INTRO);
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
    EXPECT_FALSE(controller().onboarding()->visible());
}

}  // namespace
