#include "core/util/number_locale.h"

#include <atomic>
#include <clocale>
#include <cstring>
#include <string>

namespace sheetline {
namespace {

// Read from program threads while a test or start-up may set it.
std::atomic<char> decimal_separator{'.'};
std::atomic<char> thousand_separator{','};

}  // namespace

TNumberLocale NumberLocale() {
  return {decimal_separator.load(std::memory_order_relaxed), thousand_separator.load(std::memory_order_relaxed)};
}

void SetNumberLocale(TNumberLocale locale) {
  decimal_separator.store(locale.DecimalSeparator, std::memory_order_relaxed);
  thousand_separator.store(locale.ThousandSeparator, std::memory_order_relaxed);
}

void SetNumberLocaleFromSystem() {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "");
  const std::lconv* conv = std::localeconv();
  TNumberLocale locale;
  if (conv->decimal_point && std::strlen(conv->decimal_point) == 1) locale.DecimalSeparator = conv->decimal_point[0];
  const std::size_t sep_len = conv->thousands_sep ? std::strlen(conv->thousands_sep) : 0;
  if (sep_len == 1)
    locale.ThousandSeparator = conv->thousands_sep[0];
  else if (sep_len > 1)
    locale.ThousandSeparator = ' ';
  // The C library keeps reading numbers with a point; only our own helpers follow the locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
  SetNumberLocale(locale);
}

}  // namespace sheetline
