#pragma once

namespace sheetline::test {

// A TCP port on 127.0.0.1 that nobody listens on now, for a peer the test starts.
int FreePort();
// Someone accepts connections on that port of 127.0.0.1.
bool Answers(int port);

}  // namespace sheetline::test
