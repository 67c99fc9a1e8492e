/*
 * Tests the store that sits between the game and a backend. It loads the entries once, when it is
 * built, answers reads from its own copy, and hands the backend a full map only on Save. Values
 * set for the run are the exception: they are read like others but left out of the save.
 * StoreFixture keeps a pointer to the memory backend so that both sides can be compared.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include "engine/storage/MemoryStoreBackend.h"

namespace engine {
namespace {

// A store over a memory backend that the test can still look into.
struct StoreFixture {
    explicit StoreFixture(std::map<std::string, StoreValue> initial = {}) {
        auto owned = std::make_unique<MemoryStoreBackend>(std::move(initial));
        // Taken before the move, which leaves owned empty. The store owns the backend from then
        // on, so this pointer is good only while store lives.
        backend = owned.get();
        store = std::make_unique<KeyValueStore>(std::move(owned));
    }
    MemoryStoreBackend* backend;
    std::unique_ptr<KeyValueStore> store;
};

TEST(KeyValueStore, AbsentKeysGiveTheDefault) {
    StoreFixture f;
    EXPECT_FALSE(f.store->HasKey("currentLevel"));
    EXPECT_EQ(f.store->GetInt("currentLevel"), 0);
    EXPECT_EQ(f.store->GetInt("currentLevel", 1), 1);
    EXPECT_EQ(f.store->GetFloat("skinprogress"), 0.0f);
    EXPECT_EQ(f.store->GetFloat("skinprogress", 0.5f), 0.5f);
}

TEST(KeyValueStore, ReadingWithTheOtherType) {
    StoreFixture f({{"level", 3}, {"progress", 0.75f}});
    EXPECT_EQ(f.store->GetInt("level", -1), 3);
    EXPECT_EQ(f.store->GetFloat("level", -1), 3.0f) << "an int reads as a float";
    EXPECT_EQ(f.store->GetFloat("progress", -1), 0.75f);
    // The two directions differ: 3 widens to 3.0f, while 0.75f is not rounded but gives the
    // default, as if the key were absent.
    EXPECT_EQ(f.store->GetInt("progress", -1), -1) << "a float read as an int gives the default";

    // The last set decides the type.
    f.store->SetFloat("level", 2.5f);
    EXPECT_EQ(f.store->GetInt("level", -1), -1);
    f.store->SetInt("progress", 1);
    EXPECT_EQ(f.store->GetInt("progress", -1), 1);
}

TEST(KeyValueStore, WritesReachTheBackendOnlyOnSave) {
    StoreFixture f({{"kept", 1}, {"dropped", 2}});
    f.store->SetInt("level", 4);
    f.store->SetFloat("volume", 0.5f);
    f.store->DeleteKey("dropped");
    EXPECT_FALSE(f.store->HasKey("dropped"));
    EXPECT_EQ(f.backend->SaveCount(), 0);
    // These are still the two entries from the start, kept and dropped; neither the new keys nor
    // the deletion has arrived.
    EXPECT_EQ(f.backend->Saved().size(), 2u);

    f.store->Save();
    EXPECT_EQ(f.backend->SaveCount(), 1);
    std::map<std::string, StoreValue> expected{{"kept", 1}, {"level", 4}, {"volume", 0.5f}};
    EXPECT_EQ(f.backend->Saved(), expected);

    f.store->DeleteAll();
    EXPECT_FALSE(f.store->HasKey("kept"));
    f.store->Save();
    f.store->Save();
    // One save above and two here: the second writes again although nothing has changed since the
    // first.
    EXPECT_EQ(f.backend->SaveCount(), 3);
    EXPECT_TRUE(f.backend->Saved().empty());
}

TEST(KeyValueStore, AValueForTheRunIsReadButNotSavedUntilTheKeyIsSetAgain) {
    StoreFixture f({{"currentLevel", 2}, {"tutorial", 1}});
    // The run sees 7 while the stored 2 stays underneath, and Save writes the 2. The key "fresh"
    // has no stored value, so it is missing from the save altogether.
    f.store->SetIntForRun("currentLevel", 7);
    f.store->SetIntForRun("fresh", 3);
    f.store->SetInt("tutorial", 0);
    EXPECT_EQ(f.store->GetInt("currentLevel"), 7);
    f.store->Save();
    EXPECT_EQ(f.backend->Saved(), (std::map<std::string, StoreValue>{{"currentLevel", 2}, {"tutorial", 0}}));
    // An ordinary set ends the value for the run, so 8 replaces both the 7 and the stored 2.
    f.store->SetInt("currentLevel", 8);  // what play itself stores is kept
    f.store->Save();
    EXPECT_EQ(f.backend->Saved(), (std::map<std::string, StoreValue>{{"currentLevel", 8}, {"tutorial", 0}}));
}

TEST(KeyValueStore, LoadsOnlyAtConstruction) {
    StoreFixture f({{"level", 3}});
    // This writes to the backend behind the store's back; the store still answers 3 from the copy
    // it made when built.
    f.backend->Save({{"level", 9}});
    EXPECT_EQ(f.store->GetInt("level"), 3);
}

}  // namespace
}  // namespace engine
