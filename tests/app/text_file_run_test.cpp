// A text file named on the command line: UTF-8 or code-page bytes, read into
// the code page in force; what the code page or a message cannot carry is
// refused before anything is queued.
#include "tests/app/app_fixture.h"

#include "encoding/charset.h"

TEST_F(AppTest, ATextFileGoesOutAsWrittenOrIsRefusedByName) {
  struct Case {
    const char* name;
    int characterSet;
    std::string file;
    int exitCode;
    std::vector<std::string> stored;  // the record's lines; none for exit 2
    std::string sent;                 // a piece of the gateway request, or of the refusal
  } cases[] = {
      // The test gateway is an Infobip host: it gets the text in UTF-8.
      {"UTF-8 Cyrillic under the Cyrillic set", csCyrillic, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n", 0,
       {"\xCF\xF0\xE8\xE2\xE5\xF2"}, "text=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
      {"UTF-8 with a byte-order mark", 0, "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\n", 0, {"Gr\xFC\xDF" "e"},
       "text=Gr%C3%BC%C3%9Fe"},
      {"a file in the code page stays as it is", 0, "Gr\xFC\xDF" "e", 0, {"Gr\xFC\xDF" "e"}, "text=Gr%C3%BC%C3%9Fe"},
      {"a tab goes as a blank, line ends stay", 0, "one\ttwo\r\nthree\n", 0, {"one two", "three"},
       "text=one%20two%0D%0Athree"},
      {"a letter the code page lacks", 0, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", 2, {}, "U+041F"},
      {"a bell", 0, "ring\x07 now", 2, {}, "control character U+0007"},
      {"a control character in UTF-8", csCyrillic, "\xD0\x9F\x01", 2, {}, "control character U+0001"},
      {"a NUL byte", 0, std::string("a\0b", 3), 2, {}, "control character U+0000"},
  };
  size_t records = 0;
  for (const Case& c : cases) {
    Configure(ltInternet, kGateway, "", c.characterSet);
    dir_->Write("note.txt", c.file);
    server_.ClearRequests();
    const Outcome o = RunCaptured({"SMST", "[SMS:+4412345]", dir_->File("note.txt")}, Environment());
    EXPECT_EQ(o.exitCode, c.exitCode) << c.name << ": " << o.err;
    const auto messages = Messages();
    if (c.exitCode == 2) {
      EXPECT_EQ(messages.size(), records) << c.name;
      EXPECT_NE(o.err.find(c.sent), std::string::npos) << c.name << ": " << o.err;
      EXPECT_NE(o.err.find("note.txt"), std::string::npos) << c.name << ": " << o.err;
      EXPECT_TRUE(SendRequests().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(messages.size(), ++records) << c.name;
    const TMessageType& m = messages.back();
    ASSERT_EQ(m.NbrMsgLines, static_cast<int>(c.stored.size())) << c.name;
    for (size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(m.Message[i], c.stored[i]) << c.name;
    ASSERT_EQ(SendRequests().size(), 1u) << c.name;
    EXPECT_NE(SendRequests()[0].find(c.sent), std::string::npos) << c.name << ": " << SendRequests()[0];
  }
}
