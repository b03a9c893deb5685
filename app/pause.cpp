// A tiny "pause" command for Linux, which has none: the demo hands the
// literal "pause" to std::system.  Prints the familiar prompt and waits for
// one key press in raw mode, restoring the terminal; returns at once when
// standard input is not a terminal.
#include <termios.h>
#include <unistd.h>

#include <cstdio>

int main() {
  std::fputs("Press any key to continue . . . ", stdout);
  std::fflush(stdout);
  if (!isatty(STDIN_FILENO)) {
    std::fputc('\n', stdout);
    return 0;
  }
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char key;
  ssize_t got = read(STDIN_FILENO, &key, 1);
  (void)got;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::fputc('\n', stdout);
  return 0;
}
