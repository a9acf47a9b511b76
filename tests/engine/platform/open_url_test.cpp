// The gate in front of the system browser: which addresses pass, and that refusals are logged
// and never reach the launcher. No browser is started here.
#include "engine/platform/open_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/world.h"

using namespace engine;

TEST(OpenUrlTest, PlainWebAddressesPass) {
    for (const char* url : {
             "https://example.com",
             "http://example.com/",
             "HTTPS://Example.COM/Path",
             "https://shop.example.co.uk:8443/a/b?x=1&y=two#frag",
             "https://example.com/wiki/Tree_(plant)",
             "https://example.com/search?q=caf%C3%A9+au+lait",
             "http://127.0.0.1:8080/",
             "https://[2001:db8::1]/",
             "https://[::1]:443/x",
             "https://example.com.",
         })
        EXPECT_EQ(webAddressProblem(url), "") << url;
}

TEST(OpenUrlTest, EverythingElseIsRefused) {
    for (const char* url : {
             "",
             "   ",
             "javascript:alert(1)",
             "JavaScript://example.com/%0Aalert(1)",
             "file:///etc/passwd",
             "ftp://example.com/",
             "mailto:someone@example.com",
             "data:text/html,hi",
             "/relative/path",
             "../up.html",
             "example.com",
             "www.example.com/page",
             "//example.com/no-scheme",
             "https:example.com",
             "https://",
             "https:///path-without-host",
             "https://:8080/",
             "https://exa mple.com/",
             "https://example.com/a b",
             " https://example.com",
             "https://example.com/\tx",
             "https://example.com/\nx",
             "https://example.com/;reboot",
             "https://example.com/$(reboot)",
             "https://example.com/${HOME}",
             "https://example.com/`reboot`",
             "https://example.com/'x'",
             "https://example.com/\"x\"",
             "https://example.com/a|b",
             "https://example.com/a>b",
             "https://example.com/a\\b",
             "https://example.com/%zz",
             "https://example.com/%4",
             "https://user:pass@example.com/",
             "https://example.com@evil.example/",
             "https://-flag.example/",
             "https://exa..mple.com/",
             "https://exa_mple.com/",
             "https://example.com:0/",
             "https://example.com:99999/",
             "https://example.com:80x/",
             "https://[2001:db8::1/",
             "https://[fe80::1%25eth0]/",
             "https://example.com/[x]",
             "https://example.com/\xc3\xa9",
         })
        EXPECT_NE(webAddressProblem(url), "") << url;
    EXPECT_NE(webAddressProblem(std::string("https://example.com/") + std::string(3000, 'a')), "");
    EXPECT_NE(webAddressProblem(std::string("https://example.com/\0x", 22)), "");
}

TEST(OpenUrlTest, RefusedAddressesAreLoggedAndNeverLaunched) {
    engine::testing::World world;
    std::vector<std::string> launched;
    auto launcher = [&](const std::string& u) {
        launched.push_back(u);
        return true;
    };
    EXPECT_FALSE(openUrl("javascript:alert(1)", launcher));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "\"javascript:alert(1)\""));
    EXPECT_FALSE(openUrl("https://example.com/\n[error] forged line", launcher));
    // The control character is written out, so the refused address cannot forge a log line.
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "https://example.com/\\x0a[error] forged line"));
    EXPECT_TRUE(launched.empty());

    EXPECT_TRUE(openUrl("https://example.com/a?b=1&c=2", launcher));
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/a?b=1&c=2"});
    EXPECT_FALSE(openUrl("https://example.com/", [](const std::string&) { return false; }));
}
