/*
 * Checks which addresses may be handed to the system and what is logged when opening one fails. A
 * fake backend stands in for the system and records what reaches it, so the tests can tell an
 * address refused beforehand from one the system could not open. Log capture brackets the calls,
 * and the captured entries are checked afterwards.
 */
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

TEST(UrlOpener, OpensOnlyWellFormedWebAddresses)
{
    // The accepted rows show that the scheme may be in capitals and that a query may follow the
    // host without a slash. The refused ones include user names, empty host labels, labels that
    // start or end with a hyphen, and ports outside 1 to 65535.
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://hollowhouse.example/games/ashen-lantern", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM:8443/a?b=c#d", true},
        {"https://a.b.c/path?q=1", true},
        {"https://example.com?x", true},
        {"", false},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user:pw@example.com/", false},
        {"https://exa mple.com/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {"https://-bad.example/", false},
        {"https://bad-.example/", false},
        {"https://a..b/", false},
        {"https://exa_mple.com/", false},
        {"https://example.com:0/", false},
        {"https://example.com:65536/", false},
        {"https://example.com:/", false},
        {"https://example.com:80a/", false},
        {"https:example.com", false},
        {" https://example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.ok) << c.url;
    // The address is well formed apart from its length: the prefix plus kMaxLength letters is over
    // the limit.
    EXPECT_FALSE(UrlOpener::IsOpenable("https://example.com/" + std::string(UrlOpener::kMaxLength, 'a')));
}

TEST(UrlOpener, RefusedOrFailedOpensAreLoggedAsFailures)
{
    std::vector<std::string> opened;
    bool succeed = true;
    // The backend reads succeed by reference, so changing the variable later makes the same
    // backend report failure.
    UrlOpener::SetBackend([&](const std::string& url) {
        opened.push_back(url);
        return succeed;
    });

    Log::BeginCapture();
    EXPECT_TRUE(UrlOpener::OpenUrl("https://hollowhouse.example/channel"));
    EXPECT_FALSE(UrlOpener::OpenUrl("file:///etc/passwd"));
    succeed = false;
    EXPECT_FALSE(UrlOpener::OpenUrl("https://hollowhouse.example/down"));
    const auto log = Log::EndCapture();
    // The backend refers to locals of this test and must be removed before they go out of scope.
    UrlOpener::SetBackend(nullptr);

    EXPECT_EQ(opened, (std::vector<std::string>{"https://hollowhouse.example/channel", "https://hollowhouse.example/down"}))
        << "the refused address never reaches the system";
    // Two entries for three calls: the open that succeeded logs no error.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_NE(log[0].text.find("file:///etc/passwd"), std::string::npos);
    EXPECT_EQ(log[1].level, LogLevel::Error);
    EXPECT_EQ(log[1].text, "Could not open 'https://hollowhouse.example/down'");
}

TEST(UrlOpener, ControlCharactersAreNotWrittenToTheLog)
{
    // The address holds an escape character, which a terminal showing the log would act on. The
    // refusal is still logged, but without that character.
    Log::BeginCapture();
    EXPECT_FALSE(UrlOpener::OpenUrl("https://x.example/\x1b[2J"));
    const auto log = Log::EndCapture();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text.find('\x1b'), std::string::npos);
}

} // namespace
