/*
 * Checks percent-encoding on its own with a table of texts, then the whole link that mailtoUrl()
 * builds from address, subject and body.
 */
#include "platform/desktop/MailtoUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(MailtoUrl, EveryCharacterThatCouldEndTheFieldOrChangeTheMailIsEncoded) {
    // Encoding works on UTF-8 bytes, so ñ becomes the pair %C3%B1, and a percent sign itself
    // becomes %25.
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"INDEX: 3-5\nDDNA COHORT: 7\n", "INDEX%3A%203-5%0ADDNA%20COHORT%3A%207%0A"},
        {"a&cc=x@y.z#top", "a%26cc%3Dx%40y.z%23top"},
        {"Año ñandú", "A%C3%B1o%20%C3%B1and%C3%BA"},
        {"100% sure?", "100%25%20sure%3F"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncode(c.text), c.encoded) << c.text;
    }
}

TEST(MailtoUrl, TheAddressKeepsItsAtAndNothingElseItCarries) {
    EXPECT_EQ(mailtoUrl("help@example.com", "Combwork 1.0", "hi\n"),
              "mailto:help@example.com?subject=Combwork%201.0&body=hi%0A");
    // With no address the link keeps its form, and the question mark follows the colon directly.
    EXPECT_EQ(mailtoUrl("", "s", "b"), "mailto:?subject=s&body=b");
    // An address from a config file cannot smuggle in a second recipient or field.
    EXPECT_EQ(mailtoUrl("a@b.c?cc=d@e.f", "s", "b"), "mailto:a@b.c%3Fcc%3Dd@e.f?subject=s&body=b");
}

}  // namespace
