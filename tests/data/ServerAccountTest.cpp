#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/_UserExt.h"
#include "Util/Server.h"

// Start-up chooses between logging in and registering by the stored account id.
TEST(ServerAccount, RegisteredOnlyWithAStoredAccountId) {
    datatest::Environment::shared().activate();
    marrowdin::Database& player = datatest::Environment::shared().player();
    marrowdin::Transaction transaction(player);
    player.dbExecQuery("DELETE FROM user_ext;");

    EXPECT_FALSE(util::Server::isRegistered());  // creates the empty row

    model::_UserExt::ptr ext = model::_UserExt::get();
    ASSERT_TRUE(ext);
    ext->display_id = "A1B2C3";
    ext.save();
    EXPECT_TRUE(util::Server::isRegistered());
    // transaction rolls back on scope exit: later tests see the table as before
}
