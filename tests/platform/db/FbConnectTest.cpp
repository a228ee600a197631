// Creating, attaching, detaching and dropping databases, remote and embedded.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>

#include "platform/db/fb/FbClient.h"
#include "tests/support/FbTestDatabase.h"

using fbtest::Access;

namespace {

// Converts to UTF-8 so error messages can be searched with std::string::find using narrow needles
// such as the database path.
std::string Text(const String& s) { return StringToUtf8(s); }

// Parameterised over Access, so each TEST_P below runs once through the server and once embedded.
class FbConnect : public ::testing::TestWithParam<Access> {};

}  // namespace

TEST_P(FbConnect, CreateAttachDropLifecycle) {
  // The helper has already created the file when it is constructed, before any attachment exists.
  fbtest::TempDatabase db(GetParam(), "life.fdb");
  EXPECT_TRUE(std::filesystem::exists(db.Path()));

  fb::Attachment att;
  EXPECT_FALSE(att.Connected());
  att.Attach(db.Database(), db.Params());
  EXPECT_TRUE(att.Connected());
  EXPECT_EQ(att.Database(), db.Database());
  // A new database reports SQL dialect 3 through the attachment, and the query below checks that
  // the server agrees and that the default character set is UTF8.
  EXPECT_EQ(att.Dialect(), 3);
  fb::Transaction tr = att.StartTransaction();
  const fb::ResultSet rs = att.Execute(
      tr, u"select trim(c.rdb$character_set_name), mon$sql_dialect from rdb$database d "
          u"join rdb$character_sets c on c.rdb$character_set_name = d.rdb$character_set_name "
          u"cross join mon$database");
  ASSERT_EQ(rs.Rows.size(), 1u);
  EXPECT_EQ(rs.Rows[0][0].AsText(), u"UTF8");
  EXPECT_EQ(rs.Rows[0][1].AsInt64(), 3);
  tr.Commit();
  att.Detach();
  EXPECT_FALSE(att.Connected());
  // Detach on an object that is already detached must not throw.
  att.Detach();  // twice is harmless

  // Drop removes the file, so the attach below must fail with a server error that names the path
  // and carries a GDS code, and the object must stay unconnected.
  db.Drop();
  EXPECT_FALSE(std::filesystem::exists(db.Path()));
  try {
    att.Attach(db.Database(), db.Params());
    FAIL() << "attached to a dropped database";
  } catch (const fb::Error& e) {
    EXPECT_NE(Text(e.Message).find(db.Path()), std::string::npos) << e.what();
    EXPECT_NE(e.GdsCode, 0);
  }
  EXPECT_FALSE(att.Connected());
}

TEST_P(FbConnect, NonAsciiFolderNames) {
  fbtest::TempDatabase db(GetParam(), "客戶資料.fdb");
  // u8path reads Path() as UTF-8, so the check holds for non-ASCII names even where narrow paths
  // use another encoding.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(db.Path())));
  auto att = db.Attach();
  EXPECT_TRUE(att->Connected());
}

// The name generator gives the readable suffixes Remote and Embedded instead of index numbers.
INSTANTIATE_TEST_SUITE_P(Modes, FbConnect, ::testing::Values(Access::Remote, Access::Embedded),
                         [](const auto& info) { return info.param == Access::Remote ? "Remote" : "Embedded"; });

TEST(FbConnectRemote, WrongPasswordGivesTheServersTextAndLeavesTheObjectReusable) {
  fbtest::TempDatabase db(Access::Remote);
  fb::Attachment att;
  fb::Params bad = db.Params();
  // Only the entry spelled exactly "password" is replaced; every other entry keeps the helper's
  // value.
  for (auto& [name, value] : bad)
    if (name == u"password") value = u"not-the-password";
  try {
    att.Attach(db.Database(), bad);
    FAIL() << "attached with a wrong password";
  } catch (const fb::Error& e) {
    EXPECT_NE(Text(e.Message).find("Your user name and password are not defined"), std::string::npos) << e.what();
    EXPECT_EQ(e.GdsCode, 335544472);  // login refused
    EXPECT_EQ(e.SqlCode, -902);
    EXPECT_EQ(e.SqlState, u"28000");
    EXPECT_EQ(e.ClassName(), u"fb::Error");
    EXPECT_TRUE(e.InheritsFrom(Exception::StaticClass()));
  }
  // A failed attach leaves the object unconnected, so starting a transaction throws, yet the same
  // object can still attach with good parameters.
  EXPECT_FALSE(att.Connected());
  EXPECT_THROW(att.StartTransaction(), fb::Error);

  att.Attach(db.Database(), db.Params());
  EXPECT_TRUE(att.Connected());
}

TEST(FbConnectRemote, ConnectionParameterListAsTheToolWritesIt) {
  fbtest::TempDatabase db(Access::Remote);
  // Names in any case, a role that was never granted, and entries this
  // layer has no use for, as in the tool's connection parameters.
  const fb::Params params = {
      {u"DriverName", u"FIREBIRD"},   {u"blobsize", u"-1"},        {u"commitretain", u"False"},
      {u"Database", db.Database()},   {u"localecode", u"0000"},    {u"Password", fbtest::Password()},
      {u"RoleName", u"RoleName"},     {u"SQLDialect", u"3"},       {u"isolationlevel", u"ReadCommitted"},
      {u"User_Name", u"sysdba"},      {u"waitonlocks", u"True"},   {u"trim char", u"False"},
      {u"ServerCharSet", u"utf8"},
  };
  fb::Attachment att;
  // Attach must accept the list as it stands, with mixed-case names, an ungranted role and entries
  // it does not use.
  att.Attach(db.Database(), params);
  fb::Transaction tr = att.StartTransaction();
  const fb::ResultSet rs = att.Execute(
      tr, u"select current_user, current_role, trim(c.rdb$character_set_name) from mon$attachments a "
          u"join rdb$character_sets c on c.rdb$character_set_id = a.mon$character_set_id "
          u"where a.mon$attachment_id = current_connection");
  // The server reports the user in upper case and NONE for the role that was never granted, and
  // the lower-case utf8 request becomes UTF8.
  EXPECT_EQ(rs.Rows[0][0].AsText(), u"SYSDBA");
  EXPECT_EQ(rs.Rows[0][1].AsText(), u"NONE");
  EXPECT_EQ(rs.Rows[0][2].AsText(), u"UTF8");
}

TEST(FbConnectParams, RejectsWhatItCannotHonour) {
  fb::Attachment att;
  struct Case {
    fb::Params params;
    const char* text;
  } cases[] = {
      {{{u"servercharset", u"WIN1252"}}, "WIN1252"},
      {{{u"sqldialect", u"4"}}, "dialect"},
      {{{u"sql_dialect", u"three"}}, "dialect"},
  };
  // Each case must fail, and the error must contain the case's needle, which ties the failure to
  // the parameter and not to the missing file; the object stays unconnected after every case.
  for (const Case& c : cases) {
    try {
      att.Attach(u"localhost:/nonexistent/never.fdb", c.params);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const fb::Error& e) {
      EXPECT_NE(Text(e.Message).find(c.text), std::string::npos) << e.what();
    }
    EXPECT_FALSE(att.Connected());
  }
}

TEST(FbConnectRemote, UnreachableServerIsAnError) {
  fb::Attachment att;
  try {
    // Port 1 on localhost, in the host/port:path form, so the network request cannot complete.
    att.Attach(u"localhost/1:/tmp/none.fdb", fbtest::LoginParams());
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_NE(Text(e.Message).find("Unable to complete network request"), std::string::npos) << e.what();
    EXPECT_EQ(e.SqlCode, -902);
  }
}

// The client library installs handlers for SIGINT and SIGTERM at its first
// connection attempt, which shut the connections down and let the process
// go on. A program asked to end must still end: each case runs in a fresh
// child process that tries to connect (a database that is not there is
// enough for the library to start) and then gets the signal.
TEST(FbConnectSignals, AProgramAskedToEndEndsAfterConnecting) {
  // The threadsafe style runs each death test in a newly started copy of the test binary, not a
  // fork of this process with the client library already loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const String missing = Utf8ToString((std::filesystem::temp_directory_path() / "ferrowick-none/none.fdb").string());
  struct Case {
    const char* name;
    int signal;
    String database;
  } cases[] = {
      {"interrupt, through the server", SIGINT, u"localhost:" + missing},
      {"terminate, through the server", SIGTERM, u"localhost:" + missing},
      {"interrupt, embedded", SIGINT, missing},
      {"terminate, embedded", SIGTERM, missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The child must die from the signal itself; if a handler swallows it, std::exit(0) runs and
    // the exit status fails KilledBySignal.
    EXPECT_EXIT(
        {
          fb::Attachment att;
          try {
            // The missing-database error is ignored, because only the library's start-up matters
            // here.
            att.Attach(c.database, fbtest::LoginParams());
          } catch (const fb::Error&) {
          }
          raise(c.signal);
          std::exit(0);
        },
        ::testing::KilledBySignal(c.signal), "");
  }
}
