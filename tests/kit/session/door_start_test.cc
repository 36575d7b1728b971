// DoorStart on the simulated machine: where CONFIG.RA is found, the version check, EXITINFO.BBS of any
// length, Pascal texts cut to their slots, the terminal type bits, local and remote logins, DOOR32.SYS
// sockets, the character set setting, and the failure messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "door/main_block.h"
#include "kit/bbsfiles/dorinfo_def.h"
#include "kit/bbsfiles/text_lines.h"
#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "support/ra_files.h"
#include "support/sim_door.h"

namespace {

using kit::KitView;
using test::SimDoor;

// Text of row `row` of the kit's model of the screen, trailing blanks dropped.
std::string ScreenRow(int row) {
  std::string text;
  // Columns and rows of the model count from 1, so the loop runs up to and including kColumns.
  for (int col = 1; col <= kit::kColumns; ++col) text += static_cast<char>(KitView().screen.at(col, row).ch);
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
  // empty string rather than 80 blanks.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(DoorStartTest, FillsTheDoorValuesFromTheDropFiles) {
  SimDoor s;
  s.exitInfo->lineSpeed = 0;
  s.exitInfo->securityLevel = 250;
  s.exitInfo->timesCalled = 70000;  // beyond 16 bits
  s.dorinfo->minutesLeft = 45;
  ASSERT_EQ(s.WriteAndStart(), std::nullopt);
  EXPECT_TRUE(KitView().started);
  EXPECT_EQ(DoorUserName, "Rir de Zezez");
  EXPECT_EQ(DoorUserLocation, "Amsterdam");
  EXPECT_EQ(DoorDataPhone, "020-1234567");
  // Cut to 16 bits, the count would come out as 70000 - 65536 = 4464.
  EXPECT_EQ(DoorTimesCalled, 70000);
  EXPECT_EQ(DoorLoginTime, "14:05");
  EXPECT_EQ(DoorSystemName, "De Zoemer BBS");
  EXPECT_EQ(KitView().session.securityLevel, 250);
  EXPECT_EQ(KitView().session.minutesAtStart, 45);
  // minutesAtStart is the value taken from the drop file, while MinutesLeft() answers for the
  // present moment; right after the start the two have to agree.
  EXPECT_EQ(kit::MinutesLeft(), 45);
  EXPECT_EQ(KitView().session.lineSpeed, 38400);  // EXITINFO.BBS says 0: DORINFO1.DEF line 5
  EXPECT_EQ(KitView().session.bbsLogPath, s.LogPath());
}

// The system name serves as the marker: the node's and the RA directory's CONFIG.RA are built from
// the same settings and differ only in that name, so DoorSystemName tells which of the two was
// read.
TEST(DoorStartTest, FindsConfigRaInTheNodeDirectoryOrTheRaDirectory) {
  struct Case {
    const char* name;
    bool inNode;
    const char* raFileName;  // CONFIG.RA's name in the RA directory, or nullptr for none
    bool setRa;
    std::optional<int> exitCode;  // nullopt: the session started
    const char* systemName;
  };
  const Case cases[] = {
      {"node directory", true, nullptr, false, std::nullopt, "Node BBS"},
      {"node directory wins over RA", true, "CONFIG.RA", true, std::nullopt, "Node BBS"},
      {"RA directory", false, "CONFIG.RA", true, std::nullopt, "RA BBS"},
      {"RA directory, lower case name", false, "config.ra", true, std::nullopt, "RA BBS"},
      {"RA unset", false, "CONFIG.RA", false, 1, ""},
      {"nowhere", false, nullptr, true, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimDoor s;
    s.WriteFiles();
    // WriteFiles has put a CONFIG.RA in the node directory. It has to go before the row's own
    // files are laid out, or the rows meant to reach the RA directory would find this one first.
    std::filesystem::remove(s.dir().File("node/CONFIG.RA"));
    if (c.inNode) {
      test::ConfigRa node = *s.config;
      node.systemName = "Node BBS";
      s.dir().Write("node/CONFIG.RA", node.Build());
    }
    // The directory is made in every row, even when it stays empty: "nowhere" then has RA pointing
    // at a real directory without the file, and "RA unset" has the file but nothing that points to
    // it.
    const std::string raDir = s.dir().MakeDir("ra");
    if (c.raFileName != nullptr) {
      test::ConfigRa ra = *s.config;
      ra.systemName = "RA BBS";
      s.dir().Write(std::string("ra/") + c.raFileName, ra.Build());
    }
    s.ra = c.setRa ? std::optional<std::string>(raDir) : std::nullopt;
    // Without CONFIG.RA, EXITINFO.BBS opens no session; DORINFO1.DEF would open one of its own.
    if (c.exitCode == 1) std::filesystem::remove(s.dir().File("node/DORINFO1.DEF"));
    // GoogleTest allows one stderr capture at a time, so each must be fetched before the next
    // begins, here before the next row.
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Start(), c.exitCode);
    const std::string err = testing::internal::GetCapturedStderr();
    // The failing rows expect an empty name although the row before "RA unset" ended with "RA
    // BBS", so this also shows that no name is carried over from an earlier session.
    EXPECT_EQ(DoorSystemName, c.systemName);
    if (c.exitCode == 1) {
      EXPECT_EQ(ScreenRow(1), " \xFE No BBS system detected, halting !");
      EXPECT_EQ(err, "bkzoemer: No BBS system detected, halting !\n");
      EXPECT_FALSE(KitView().started);
    }
  }
}

// The bounds sit on both sides of 0x0200: 0x01FF is the last version refused and 0x0200 the first
// accepted. They also catch a swapped word, since 0x01FF would turn into 0xFF01 and pass, and
// 0x0200 into 0x0002 and fail.
TEST(DoorStartTest, RefusesARemoteAccessOlderThanVersionTwo) {
  struct Case {
    std::uint16_t version;
    std::optional<int> exitCode;
  };
  for (const Case& c :
       {Case{0x01FF, 1}, Case{0x0000, 1}, Case{0x0200, std::nullopt}, Case{0x0262, std::nullopt}}) {
    SCOPED_TRACE(c.version);
    SimDoor s;
    s.config->version = c.version;
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.WriteAndStart(), c.exitCode);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.exitCode == 1) {
      EXPECT_EQ(ScreenRow(1), " \xFE Incompatible Remote Access version");
      EXPECT_EQ(err, "bkzoemer: Incompatible Remote Access version\n");
      // The log is known by now, so the failure is in it.
      EXPECT_NE(s.Log().find("BKZM \xFE Incompatible Remote Access version\r\n"), std::string::npos)
          << s.Log();
    }
  }
  SimDoor tiny;  // a CONFIG.RA of one byte has no version word
  tiny.WriteFiles();
  // This replaces the full CONFIG.RA that WriteFiles has just written, so it must come after that
  // call.
  tiny.dir().Write("node/CONFIG.RA", std::string("\x02", 1));
  testing::internal::CaptureStderr();
  EXPECT_EQ(tiny.Start(), 1);
  // The text is dropped, but the call is still needed: it ends the capture, and a later test could
  // not start its own otherwise.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ScreenRow(1), " \xFE Incompatible Remote Access version");
}

TEST(DoorStartTest, ExitInfoMissingOrUnreadableEndsWithTheMessage) {
  for (bool asDirectory : {false, true}) {
    SCOPED_TRACE(asDirectory ? "a directory in its place" : "missing");
    SimDoor s;
    s.dorinfo.reset();  // DORINFO1.DEF alone would open a session from the drop files
    s.WriteFiles();
    std::filesystem::remove(s.dir().File("node/EXITINFO.BBS"));
    // The file of that name must be removed first, as a directory cannot be made under a name
    // already taken. The name then exists but cannot be read as a file, which has to end just as a
    // missing one does.
    if (asDirectory) s.dir().MakeDir("node/EXITINFO.BBS");
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Start(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bkzoemer: Error opening EXITINFO.BBS! (READ)\n");
    // Unlike the CONFIG.RA messages, this one starts in column 1, with no blank before the \xFE.
    EXPECT_EQ(ScreenRow(1), "\xFE Error opening EXITINFO.BBS! (READ)");
    EXPECT_FALSE(KitView().started);
    EXPECT_TRUE(KitView().session.exitInfoPath.empty());  // nothing to write back at the end
  }
}

TEST(DoorStartTest, ExitInfoOfAnyLengthIsReadIntoAZeroFilledRecord) {
  {
    SimDoor s;
    test::Bytes shortFile = s.exitInfo->Build();
    // The phone field at offset 628 still fits in 1000 bytes, while the login time at 1278 lies
    // past the end, so its length byte reads as 0 and the text is empty.
    shortFile.resize(1000);  // ends after the user record's name fields, before the login time
    s.PutFile("EXITINFO.BBS", shortFile);
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_EQ(DoorUserName, "Rir de Zezez");
    EXPECT_EQ(DoorDataPhone, "020-1234567");
    EXPECT_EQ(DoorTimesCalled, 7);
    EXPECT_EQ(DoorLoginTime, "");
    EXPECT_EQ(KitView().session.exitInfoFile.size(), 1000u);
    // Offset 1279 is the first character of the login time, just after its length byte. It comes
    // from the zero fill, while exitInfoFile above keeps the 1000 bytes really read.
    EXPECT_EQ(KitView().session.exitInfo[1279], 0);
  }
  {
    SimDoor s;
    test::Bytes longFile = s.exitInfo->Build();
    longFile.resize(4000, 0xA5);  // a later BBS version's longer record
    s.PutFile("EXITINFO.BBS", longFile);
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_EQ(DoorLoginTime, "14:05");
    EXPECT_EQ(KitView().session.exitInfoFile, longFile);  // kept whole for the write-back
    // A 0xA5 here would mean that the padding added above had got into the record.
    EXPECT_EQ(KitView().session.exitInfo[kit::kExitInfoSize - 1], 0);
  }
  {
    SimDoor s;  // the name's case is the BBS's
    s.dorinfo->minutesLeft = 33;
    s.PutFile("exitinfo.bbs", s.exitInfo->Build());
    s.PutFile("dorinfo1.def", s.dorinfo->Build());
    // Both are cleared only after Build() has been called on them. Left set, they would also be
    // written under their upper case names, and the lower case files would no longer be the ones
    // tested.
    s.exitInfo.reset();
    s.dorinfo.reset();
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_EQ(DoorUserName, "Rir de Zezez");
    EXPECT_EQ(KitView().session.minutesAtStart, 33);
  }
}

// A Pascal text is a length byte followed by its slot. The name's length byte is at 241 and its
// slot covers 242 to 276, so the location's length byte follows at 277. Taking the length 200 at
// its word would run through the location and far beyond; the cut leaves 35 characters.
TEST(DoorStartTest, LengthBytesLargerThanTheSlotAreCutToTheSlot) {
  SimDoor s;
  test::Bytes exitInfo = s.exitInfo->Build();
  const std::string letters(60, 'N');
  test::PutPascalWithLength(exitInfo, 241, 200, letters.substr(0, 35));  // name slot 35
  test::PutPascalWithLength(exitInfo, 277, 255, std::string(25, 'L'));   // location slot 25
  test::PutPascalWithLength(exitInfo, 628, 16, std::string(15, '5'));    // phone slot 15
  test::PutPascalWithLength(exitInfo, 1278, 6, "23:59");                 // login time slot 5
  // The patched bytes have to be what the session reads, not a fresh build of s.exitInfo; the
  // expected values below hold only in that case.
  s.PutFile("EXITINFO.BBS", exitInfo);
  test::Bytes config = s.config->Build();
  test::PutPascalWithLength(config, 1258, 40, std::string(30, 'S'));  // system name slot 30
  s.PutFile("CONFIG.RA", config);
  ASSERT_EQ(s.WriteAndStart(), std::nullopt);
  EXPECT_EQ(DoorUserName, std::string(35, 'N'));
  EXPECT_EQ(DoorUserLocation, std::string(25, 'L'));
  EXPECT_EQ(DoorDataPhone, std::string(15, '5'));
  EXPECT_EQ(DoorLoginTime, "23:59");
  EXPECT_EQ(DoorSystemName, std::string(30, 'S'));
}

TEST(DoorStartTest, TerminalTypeFromTheUserRecordAttributes) {
  struct Case {
    std::uint8_t attribute, attribute2;
    kit::TerminalType expected;
  };
  // Two bits decide: 0x08 in attribute for ANSI and 0x02 in attribute2 for AVATAR. The last row is
  // 0xFF without 0x08 and 0xFF without 0x02, so a test of any wrong bit would show there.
  const Case cases[] = {
      {0x08, 0x00, kit::TerminalType::kAnsi},
      {0x08, 0x02, kit::TerminalType::kAvatar},  // AVATAR/0 wins over ANSI
      {0x00, 0x02, kit::TerminalType::kAvatar},
      {0x06, 0x01, kit::TerminalType::kPlain},  // clear screen, more prompt and hot keys are no terminal
      {0x00, 0x00, kit::TerminalType::kPlain},
      {0xF7, 0xFD, kit::TerminalType::kPlain},  // every other bit set
  };
  for (const Case& c : cases) {
    // The braces turn the bytes into int; a std::uint8_t would be printed as a character.
    SCOPED_TRACE(testing::Message() << int{c.attribute} << "/" << int{c.attribute2});
    SimDoor s;
    s.exitInfo->attribute = c.attribute;
    s.exitInfo->attribute2 = c.attribute2;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_EQ(KitView().session.terminal, c.expected);
  }
}

TEST(DoorStartTest, ComZeroIsALocalLoginAndComOneACallerOnTheLine) {
  {
    SimDoor s;
    s.dorinfo->comPort = "COM0";
    s.dorinfo->baud = "0 BAUD,N,8,1";
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_TRUE(s.platform->request().localLogin);
    EXPECT_TRUE(KitView().session.localLogin);
    EXPECT_EQ(KitView().session.lineSpeed, 0);
    EXPECT_EQ(s.platform->Line(), nullptr);
    EXPECT_EQ(KitView().callerRenderer, nullptr);
    EXPECT_NE(KitView().localRenderer, nullptr);  // the sysop's terminal is the caller's
  }
  {
    SimDoor s;
    s.exitInfo->lineSpeed = 28800;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_FALSE(s.platform->request().localLogin);
    EXPECT_FALSE(KitView().session.localLogin);
    EXPECT_EQ(KitView().session.lineSpeed, 28800);
    // Neither a DOOR32.SYS nor an option names a socket here, and -1 stands for none.
    EXPECT_EQ(s.platform->request().socketHandle, -1);
    EXPECT_NE(KitView().callerRenderer, nullptr);
    EXPECT_EQ(KitView().localRenderer, nullptr);  // no local terminal: the local screen stays in memory
  }
}

TEST(DoorStartTest, Door32SysAloneTellsTheCommTypeAndMinutes) {
  struct Case {
    int commType;
    bool local;
  };
  // The handle is the same in both rows, so the comm type alone makes the login local or remote.
  for (const Case& c : {Case{0, true}, Case{2, false}}) {
    SCOPED_TRACE(c.commType);
    SimDoor s;
    s.dorinfo.reset();
    s.door32 = test::Door32{};
    s.door32->commType = c.commType;
    s.door32->handle = 4711;
    s.door32->minutesLeft = 17;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_EQ(KitView().session.localLogin, c.local);
    EXPECT_EQ(s.platform->request().localLogin, c.local);
    EXPECT_EQ(KitView().session.minutesAtStart, 17);
  }
  SimDoor neither;  // no DORINFO1.DEF and no DOOR32.SYS: EXITINFO.BBS's speed and time limit
  neither.dorinfo.reset();
  neither.exitInfo->lineSpeed = 9600;
  neither.exitInfo->timeLimit = 25;
  ASSERT_EQ(neither.WriteAndStart(), std::nullopt);
  // With no port and no comm type to go by, a speed of 9600 makes this a caller on the line.
  EXPECT_FALSE(KitView().session.localLogin);
  EXPECT_EQ(KitView().session.lineSpeed, 9600);
  EXPECT_EQ(KitView().session.minutesAtStart, 25);
}

// The UTF-8 setting is taken with or without the hyphen and in either case. An unknown value such
// as "latin1" is no error: it gives CP437, the same as no setting.
TEST(DoorStartTest, CharsetSetting) {
  struct Case {
    const char* value;
    kit::Charset expected;
  };
  const Case cases[] = {{nullptr, kit::Charset::kCp437},
                        {"utf8", kit::Charset::kUtf8},
                        {"UTF-8", kit::Charset::kUtf8},
                        {"cp437", kit::Charset::kCp437},
                        {"latin1", kit::Charset::kCp437}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    SimDoor s;
    // The null pointer must be tested first, since a std::string cannot be built from one.
    s.charset = c.value ? std::optional<std::string>(c.value) : std::nullopt;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_EQ(KitView().session.charset, c.expected);
  }
}

TEST(DoorStartTest, ALineThatCannotBeOpenedEndsWithTheFossilMessage) {
  SimDoor s;
  s.settings.lineOpens = false;
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.WriteAndStart(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bkzoemer: Unable to initialize fossil driver!!\n");
  EXPECT_EQ(ScreenRow(1), "Unable to initialize fossil driver!!");
  EXPECT_FALSE(KitView().started);

  // The reset clears what the failed start above left in the kit, so that DoorInit begins anew.
  // The options are copied from s, which keeps its drop files in use, and only the platform is
  // taken away.
  kit::ResetKit();  // no machine at all
  DoorSessionOptions options = s.options;
  options.names = ProgramNames();
  options.platform = nullptr;
  DoorInit(options);
  testing::internal::CaptureStderr();
  // The lambda returns nothing: the 1 is the code with which DoorStart ended the program, handed
  // back by ExitCodeOf.
  EXPECT_EQ(test::ExitCodeOf([] { DoorStart(); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bkzoemer: Unable to initialize fossil driver!!\n");
}

TEST(DropFilesTest, DosTextLines) {
  // CR LF, a lone CR and a lone LF each end one line, so "c\n\r\n" gives "c" and then an empty
  // line. Blanks around "d" are trimmed, and \x1A ends the text, so what follows it is dropped and
  // "d" counts without a line end.
  EXPECT_EQ(kit::DropFileLines("a\r\nb\rc\n\r\n d \x1A"
                               "ignored\r\n"),
            (std::vector<std::string>{"a", "b", "c", "", "d"}));
  const kit::DropFileFields fields = kit::ReadDorinfo("BBS\r\nS\r\nO\r\ncom0\r\n0 BAUD,N,8,1\r\n");
  EXPECT_EQ(fields.localLogin, true);
  EXPECT_EQ(fields.lineSpeed, 0);
  EXPECT_EQ(fields.minutesLeft, std::nullopt);  // the file ends before line 12
}

}  // namespace
