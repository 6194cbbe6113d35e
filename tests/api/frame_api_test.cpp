#include <gtest/gtest.h>

#include "support/test_server.h"

using namespace quorvel::testing;

TEST(Frame, UnknownPathAnswers404WithDetail) {
    TestServer server;
    auto res = server.get("/api/nothing-here");
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body(), (json{{"detail", "Not Found"}}));
}
