#include "world/minimap/map_fog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/image.h"
#include "platform/store/files.h"
#include "support/sandbox.h"

namespace {

Vec2 CentreOf(int column, int row) {
    return (Vec2(column, row) - 15.5f) * (MapFog::kSpan / MapFog::kSide);
}

class MapFogTest : public testing::Test {
protected:
    float Thickness(int column, int row) const { return _fog.picture().image()->Pixel(column, row).a; }

    TempFolder _folder;
    const std::string _path = _folder.path() + "/fog";
    MapFog _fog;
};

TEST_F(MapFogTest, LightClearsThinsAndNeverDarkensOrReachesTheRim) {
    _fog.Light(CentreOf(1, 10), 1.6f);
    EXPECT_EQ(_fog.At(2, 11), MapFog::kClear);
    EXPECT_EQ(_fog.At(3, 11), MapFog::kSeen);
    EXPECT_EQ(_fog.At(3, 12), MapFog::kHidden);
    EXPECT_EQ(_fog.At(0, 10), MapFog::kHidden);

    _fog.Light(CentreOf(2, 13), 1.6f);
    EXPECT_EQ(Thickness(2, 11), 0);
    EXPECT_NEAR(Thickness(3, 11), 0.5f, 0.01f);
    EXPECT_EQ(Thickness(0, 13), 1);
}

TEST_F(MapFogTest, DamagedCellsAreHiddenAndShowNothingOfTheMapBefore) {
    _fog.Light(CentreOf(1, 2), 4);
    ASSERT_TRUE(files::Write(_path, std::string(32, '\0') + "\2\1\7\xff"));
    _fog.Load(_path);
    EXPECT_EQ(Thickness(1, 0), 0);
    EXPECT_NEAR(Thickness(1, 1), 0.5f, 0.01f);
    for (int row : {2, 3, 4}) EXPECT_EQ(Thickness(1, row), 1) << row;

    _fog.Save(_path);
    EXPECT_EQ(files::Read(_path), std::string(32, '\0') + "\2\1" + std::string(990, '\0'));
}

TEST_F(MapFogTest, WritesOnlyAfterAChangeAndKeepsWhatFollowsTheCells) {
    ASSERT_TRUE(files::Write(_path, std::string(1024, '\0') + "tail"));
    _fog.Load(_path);
    files::Delete(_path);
    _fog.Save(_path);
    EXPECT_FALSE(files::Exists(_path));

    _fog.Light(CentreOf(3, 7), 0.5f);
    _fog.Save(_path);
    EXPECT_EQ(files::Read(_path), std::string(103, '\0') + "\2" + std::string(920, '\0') + "tail");
}

// Cells lie column after column: cell (2, 5) is byte 69, (31, 0) byte 992. A short or missing file is hidden beyond
// its end, and written whole at the first save.
TEST_F(MapFogTest, CellsAreReadColumnAfterColumnAndAShortFileIsWrittenWhole) {
    std::string bytes(1024, '\0');
    bytes[1] = MapFog::kSeen;
    bytes[32] = bytes[69] = bytes[992] = MapFog::kClear;
    ASSERT_TRUE(files::Write(_path, bytes));
    _fog.Load(_path);
    EXPECT_EQ(Thickness(0, 0), 1);
    EXPECT_NEAR(Thickness(0, 1), 0.5f, 0.01f);
    EXPECT_EQ(Thickness(1, 0), 0);
    EXPECT_EQ(_fog.At(2, 5), MapFog::kClear);
    EXPECT_EQ(_fog.At(31, 0), MapFog::kClear);

    for (const size_t size : {size_t{10}, size_t{0}}) {
        if (size) {
            ASSERT_TRUE(files::Write(_path, std::string(size, '\0')));
        } else {
            files::Delete(_path);
        }
        MapFog fog;
        fog.Load(_path);
        fog.Save(_path);
        EXPECT_EQ(files::Read(_path), std::string(1024, '\0')) << size;
    }
}

// At the middle of the map a light of 1.6 cells clears the twelve cells nearer than 1.6 and thins the four corners
// at 2.12; near the map's corner it clears and thins inside the rim only.
TEST_F(MapFogTest, ALightClearsAndThinsByDistanceFromTheCellCentres) {
    _fog.Light({0, 0}, 1.6f);
    for (const auto& [column, row] : {std::pair{15, 15},
                                      {16, 15},
                                      {15, 16},
                                      {16, 16},
                                      {14, 15},
                                      {14, 16},
                                      {17, 15},
                                      {17, 16},
                                      {15, 14},
                                      {16, 14},
                                      {15, 17},
                                      {16, 17}})
        EXPECT_EQ(_fog.At(column, row), MapFog::kClear) << column << "," << row;
    for (const auto& [column, row] : {std::pair{14, 14}, {17, 14}, {14, 17}, {17, 17}})
        EXPECT_EQ(_fog.At(column, row), MapFog::kSeen) << column << "," << row;
    EXPECT_EQ(_fog.At(13, 15), MapFog::kHidden);

    _fog.Light({-700, -700}, 1.6f);
    for (const auto& [column, row] : {std::pair{0, 0}, {0, 1}, {1, 0}})
        EXPECT_EQ(_fog.At(column, row), MapFog::kHidden);
    for (const auto& [column, row] : {std::pair{1, 1}, {1, 2}, {2, 1}}) EXPECT_EQ(_fog.At(column, row), MapFog::kClear);
    EXPECT_EQ(_fog.At(2, 2), MapFog::kSeen);
}

TEST_F(MapFogTest, AFileThatCannotBeReadOrWrittenIsMissingUntilASaveGetsThrough) {
    ASSERT_TRUE(files::MakeFolder(_path));
    _fog.Load(_path);
    _fog.Light(CentreOf(9, 9), 1);
    _fog.Save(_path);

    ASSERT_TRUE(std::filesystem::remove(_path));
    _fog.Save(_path);
    MapFog stored;
    stored.Load(_path);
    EXPECT_EQ(stored.At(9, 9), MapFog::kClear);
}

// Once a visit has changed the fog, every later save of it writes the file again.
TEST_F(MapFogTest, OnceChangedTheFogIsWrittenAtEverySave) {
    ASSERT_TRUE(files::Write(_path, std::string(1024, '\0')));
    _fog.Load(_path);
    _fog.Light(CentreOf(3, 7), 0.5f);
    _fog.Save(_path);
    files::Delete(_path);
    _fog.Save(_path);
    EXPECT_TRUE(files::Exists(_path));
}

// A light centred on the last column or on the last row, as well as on the first, stays off the rim: the cells
// beside it clear and thin as anywhere else.
TEST_F(MapFogTest, ALightOnTheFarEdgesLeavesTheRimHidden) {
    using Cells = std::vector<std::pair<int, int>>;
    const struct {
        Vec2 point;  // the middle of column 0, and of row 31
        Cells hidden, clear, seen;
    } kCases[] = {
        {{-726.5625f, 0}, {{0, 15}, {0, 16}, {2, 14}}, {{1, 15}, {1, 16}}, {{1, 14}, {1, 17}, {2, 15}, {2, 16}}},
        {{0, 726.5625f}, {{15, 31}, {16, 31}}, {{15, 30}, {16, 30}}, {{14, 30}, {17, 30}, {15, 29}, {16, 29}}},
    };
    for (const auto& [point, hidden, clear, seen] : kCases) {
        MapFog fog;
        fog.Light(point, 1.6f);
        for (const auto& [column, row] : hidden)
            EXPECT_EQ(fog.At(column, row), MapFog::kHidden) << column << "," << row;
        for (const auto& [column, row] : clear) EXPECT_EQ(fog.At(column, row), MapFog::kClear) << column << "," << row;
        for (const auto& [column, row] : seen) EXPECT_EQ(fog.At(column, row), MapFog::kSeen) << column << "," << row;
        for (int i = 0; i < MapFog::kSide; ++i) {
            EXPECT_EQ(fog.At(0, i), MapFog::kHidden) << i;
            EXPECT_EQ(fog.At(i, 31), MapFog::kHidden) << i;
        }
    }
}

// What counts is what the cells hold, not that a light went over them.
TEST_F(MapFogTest, ALightThatChangesNoCellWritesNothing) {
    ASSERT_TRUE(files::Write(_path, std::string(1024, MapFog::kClear)));
    _fog.Load(_path);
    _fog.Light({0, 0}, 1.6f);
    files::Delete(_path);
    _fog.Save(_path);
    EXPECT_FALSE(files::Exists(_path));
}

}  // namespace
