/*
 * Exercises the file that stands in for the registry, from its text form up to several processes
 * writing it. The first tests put TRegistryData through Text and Parse alone; the third goes
 * through a settings order whose store does not parse. The last two fork children that write
 * through orders of their own, so parent and children share nothing but the files, and the parent
 * judges by what it finds there once the children have ended.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/settings/ini_document.h"
#include "core/settings/ini_read_order.h"
#include "core/settings/registry_data.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

using test::FileText;
using test::TCollectedMessages;
using test::TSettingsWorkplace;
using test::WriteText;

TEST(RegistryData, TextReadsBackWhatWasWritten) {
  TRegistryData data;
  // Names and values made of what the text form itself uses: "=", brackets, ";", "%", line breaks
  // and outer blanks. The value with a NUL is given its length, 3, since the literal would
  // otherwise end at "a".
  const std::pair<std::string, std::string> values[] = {
      {"plain", "1,2,3"},       {"", "the key's own value"},   {"a=b", "c=d"},
      {"[x]", "[y]"},           {";not a comment", ";"},       {"100%", "%41"},
      {"two\nlines", "a\r\nb"}, {" blanks ", "  both ends  "}, {"nul", std::string("a\0b", 3)},
  };
  for (const auto& [name, value] : values) data.WriteValue("software\\Vemla\\sheetline\\S", name, value);
  data.WriteValue("Other\\%odd\\]key", "K", "V");
  TRegistryData again;
  std::string error;
  ASSERT_TRUE(again.Parse(data.Text(), error)) << error << "\n" << data.Text();
  for (const auto& [name, value] : values) {
    std::string read;
    // The key was written in another letter case: finding it must not depend on case.
    ASSERT_TRUE(again.ReadValue("SOFTWARE\\vemla\\Sheetline\\s", name, read)) << name;
    EXPECT_EQ(read, value) << name;
  }
  // Writing out what was parsed gives the same text again, so repeated loads and saves do not
  // change a store.
  EXPECT_EQ(again.Text(), data.Text());
  // A key exists when its path matches whole elements from the top, also when it only has keys
  // below it; outer backslashes do not count. "soft" is just part of an element and is not found.
  for (const char* key : {"software", "software\\Vemla", "\\software\\Vemla\\sheetline\\", "other\\%ODD"})
    EXPECT_TRUE(again.KeyExists(key)) << key;
  for (const char* key : {"soft", "software\\Vemla\\sheet", "nothing"}) EXPECT_FALSE(again.KeyExists(key)) << key;
}

TEST(RegistryData, BadLinesAreNamed) {
  struct Case {
    std::string Text, Error;
  } cases[] = {
      {"K=V\n", "line 1: a value stands before the first key line"},
      {"; note\n[a]\nno equals\n", "line 3: a value line needs \"=\""},
      {"[a\n", "line 1: a key line must end with \"]\""},
      {"[a]\nK=%4\n", "line 2: a \"%\" must be followed by two hex digits"},
      {"[a%zz]\n", "line 1: a \"%\" must be followed by two hex digits"},
  };
  for (const Case& c : cases) {
    TRegistryData data;
    std::string error;
    EXPECT_FALSE(data.Parse(c.Text, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
    // A refused text leaves nothing behind, even where "[a]" was read well before the bad line.
    EXPECT_FALSE(data.KeyExists("a"));
  }
  TRegistryData data;
  std::string error;
  EXPECT_TRUE(data.Parse("; a store\r\n\r\n[a]\r\nK=V\r\n", error)) << error;
}

TEST(RegistryStore, UnreadableStoreIsKeptAsideAndReported) {
  TSettingsWorkplace place;
  WriteText(place.UserStore(), "[software\\Vemla\\sheetline\\S]\nbroken line\n");
  // The collector stands before the order is made, so that the message about the store lands in
  // it.
  TCollectedMessages messages;
  auto order = place.NewOrder();
  EXPECT_EQ(order->ReadValue("u", "S", "K", "d"), "d");
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], "Settings file " + place.UserStore() +
                                      " can't be read (line 2: a value line needs \"=\"); it is kept as " +
                                      place.UserStore() + ".bak");
  EXPECT_EQ(FileText(place.UserStore() + ".bak"), "[software\\Vemla\\sheetline\\S]\nbroken line\n");
  // The store starts empty after the bad text was put aside: the next write makes a file with this
  // one value.
  order->WriteValue("u", "S", "K", "new");
  EXPECT_EQ(FileText(place.UserStore()), "[software\\Vemla\\sheetline\\S]\nK=new\n");
}

// Runs `work` in a child process and returns its pid.
template <class TWork>
pid_t Spawn(TWork work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child runs in a copy of the whole test program. It must leave by _exit, which skips exit
    // handlers and destructors; returning would carry on with the tests and clean up the parent's
    // folder.
    work();
    ::_exit(0);
  }
  return pid;
}

// Returns once the child has ended, so the files no longer change under the checks. How it ended
// is not looked at; the files tell.
void AwaitChild(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
}

TEST(RegistryStore, TwoProcessesKeepEachOthersKeys) {
#if defined(__SANITIZE_THREAD__)
  // Two processes share no memory: ThreadSanitizer has nothing to look at, and under it
  // the thousands of locked writes take most of a minute. The other builds run it.
  GTEST_SKIP() << "nothing for ThreadSanitizer between processes";
#endif
  TSettingsWorkplace place;
  WriteText(place.WorkFile("shared.ini"), "");
  auto writer = [&place](char who) {
    return [&place, who] {
      // The order is made inside the child, so neither process starts with something the other has
      // loaded.
      auto order = place.NewOrder();
      order->Vars.SetVar("s", "%LOCALDIR%/shared.ini;");
      // With this, each write goes to the user store and to shared.ini, so both kinds of file are
      // contended for.
      order->SetWriteAll(true);
      for (int i = 0; i < 1000; ++i)
        order->WriteValue("us", "S", std::string(1, who) + std::to_string(i), std::to_string(i));
    };
  };
  const pid_t a = Spawn(writer('a'));
  const pid_t b = Spawn(writer('b'));
  AwaitChild(a);
  AwaitChild(b);
  auto order = place.NewOrder();
  order->Vars.SetVar("s", "%LOCALDIR%/shared.ini;");
  int missing = 0;
  // Each source is read on its own, so a value lost in one can't be covered by the other: 2
  // sources, 2 writers and 1000 values make 4000 reads. A writer that put back an old copy of the
  // file would show up as missing values.
  for (const char* source : {"u", "s"})
    for (const char who : {'a', 'b'})
      for (int i = 0; i < 1000; ++i)
        if (order->ReadValue(source, "S", std::string(1, who) + std::to_string(i), "") != std::to_string(i)) ++missing;
  EXPECT_EQ(missing, 0);
}

// A writer killed at any moment leaves each file as it was before one of its writes
// or after it: always readable, never empty, holding a run of its values.
TEST(RegistryStore, WriterKilledAtRandomLeavesWholeFiles) {
  TSettingsWorkplace place;
  const std::string ini = place.WorkFile("sheetline.ini");
  // The fixed seed repeats the delays from run to run, though not the exact point a kill hits.
  std::mt19937 random(20261215);
  for (int round = 0; round < 20; ++round) {
    WriteText(ini, "[S]\nstart=1\n");
    WriteText(place.UserStore(), "[software\\Vemla\\sheetline\\S]\nstart=1\n");
    const pid_t child = Spawn([&place] {
      auto order = place.NewOrder();
      order->SetWriteAll(true);
      // Value i is i characters long, so a value cut short can't pass for a whole one.
      for (int i = 0; i < 200; ++i) order->WriteValue("ui", "S", "k" + std::to_string(i), std::string(i, 'v'));
    });
    // Up to 60 ms: the kill may come before the first write, amid the writes or after the last. A
    // child that has already ended keeps its pid until it is waited for, so the signal can't hit
    // another process.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
    ::kill(child, SIGKILL);
    AwaitChild(child);

    TRegistryData store;
    std::string error;
    ASSERT_TRUE(store.Parse(FileText(place.UserStore()), error)) << error;
    TIniDocument document;
    ASSERT_TRUE(document.Parse(FileText(ini), error));
    std::string value;
    ASSERT_TRUE(store.ReadValue("software\\Vemla\\sheetline\\S", "start", value)) << "round " << round;
    ASSERT_TRUE(document.ReadValue("S", "start", value)) << "round " << round;
    // The values written are k0, k1, ... in turn: what is there is a whole prefix.
    bool gap = false;
    // One write reaches two files in turn, so the last value may stand in one only. With k0 to k6
    // in both and k7 in one, k7 passes and sets the gap; a k8 in either file would then fail.
    for (int i = 0; i < 200; ++i) {
      const bool in_store = store.ReadValue("software\\Vemla\\sheetline\\S", "k" + std::to_string(i), value);
      const bool in_ini = document.ReadValue("S", "k" + std::to_string(i), value);
      if (in_store || in_ini) {
        ASSERT_FALSE(gap) << "round " << round << " value " << i;
      }
      if (in_ini) {
        EXPECT_EQ(value, std::string(i, 'v'));
      }
      if (!in_store || !in_ini) gap = true;
    }
  }
}

}  // namespace
}  // namespace sheetline
