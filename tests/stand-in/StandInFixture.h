#pragma once

#include "tools/stand-in/StandInServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace standin_tests {

// A stand-in on a free port with the repository's demo content, and a client of it.
class StandInTest : public ::testing::Test {
protected:
    static constexpr const char* hashConstant = "Tst0123456";

    void SetUp() override;
    void TearDown() override;

    // The options of the fixture's stand-in: a free port, the hash constant above, the repository's demo.
    static standin::StandInOptions options();

    // A fresh token, issued with the right hash.
    std::string issueToken();
    // A new token with a newly registered member signed in; the e-mail and phone are made unique.
    std::string signedInToken(int number);

    httplib::Result get(const std::string& path, const httplib::Params& params);
    httplib::Result post(const std::string& path, const httplib::Params& params);
    static nlohmann::json json(const httplib::Result& result);

    std::unique_ptr<standin::StandInServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace standin_tests
