#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Mapping/Database.h"
#include "TestPaths.h"

namespace myshop {
namespace {

namespace fs = std::filesystem;

// Design points of the 640 x 960 frame: the sub-menu, the goods tab, the first entry, the window's
// close button, the selection window's automatic choice and OK, and the confirmation's OK.
constexpr const char* kPlay = R"(# put Glass Vials on display, stock all five, wait a day, collect
60  tap 56 175      # Display
90  tap 161 406     # the goods tab
120 tap 85 358      # Glass Vial goes on display
150 tap 160 128     # close
180 tap 160 175     # Stock
210 tap 85 358      # Glass Vial
240 tap 90 178      # choose the pieces
270 tap 230 140     # OK
300 tap 225 180     # confirm
330 tap 160 128     # close
360 clock 86400     # a day later
390 tap 264 175     # the sales report
)";

int runHost(const fs::path& data, const fs::path& input, const fs::path& shot, int frames) {
    const fs::path host = testsupport::binaryDir() / "host" / "alchemy";
    const std::string command = "'" + host.string() + "' --headless --frames " + std::to_string(frames) +
                                " --goto myshop --data-dir '" + data.string() + "' --input '" + input.string() +
                                "' --screenshot '" + shot.string() + "' > '" + (data / "host.log").string() +
                                "' 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A new player stocks the shop from the starting goods, comes back a day later and collects:
// five Glass Vials of quality 50 sell for 80 G each.
TEST(HeadlessShopRun, StockWaitADayAndCollect) {
    testsupport::TempDir data("alchemy-myshop-run");
    const fs::path out = testsupport::binaryDir() / "test-output" / "myshop";
    fs::create_directories(out);
    const fs::path input = data.path() / "play.txt";
    std::ofstream(input) << kPlay;

    ASSERT_EQ(runHost(data.path(), input, out / "report_after_a_day.png", 420), 0);
    EXPECT_GT(fs::file_size(out / "report_after_a_day.png"), 0u);
    {
        marrowdin::Database save((data.path() / "game.sqlite3").string());
        EXPECT_EQ(save.countRows("SELECT total_num FROM user_shop_info;"), 5);
        EXPECT_EQ(save.countRows("SELECT prev_sell_price FROM user_shop_info;"), 400) << "collected, not paid yet";
        EXPECT_EQ(save.countRows("SELECT count(*) FROM user_shop_item;"), 0);
        EXPECT_EQ(save.countRows("SELECT count(*) FROM user_item WHERE item_id = 30;"), 0);
        EXPECT_EQ(save.countRows("SELECT money FROM user;"), 300);
    }

    // Closing the report pays the takings out.
    std::ofstream(input, std::ios::app) << "420 tap 160 117   # OK\n";
    testsupport::TempDir again("alchemy-myshop-run");
    fs::copy(input, again.path() / "play.txt");
    ASSERT_EQ(runHost(again.path(), again.path() / "play.txt", out / "paid_out.png", 450), 0);
    marrowdin::Database save((again.path() / "game.sqlite3").string());
    EXPECT_EQ(save.countRows("SELECT money FROM user;"), 700);
    EXPECT_EQ(save.countRows("SELECT prev_sell_price FROM user_shop_info;"), 0);
    EXPECT_EQ(save.countRows("SELECT total_price FROM user_shop_info;"), 400);
}

}  // namespace
}  // namespace myshop
