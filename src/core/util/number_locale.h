#pragma once

namespace sheetline {

// The process's number settings: what the operator sees follows them, files never do.
struct TNumberLocale {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};

TNumberLocale NumberLocale();
void SetNumberLocale(TNumberLocale locale);

// Takes the separators of the environment's LC_NUMERIC; a multi-byte thousands
// separator (a narrow no-break space, say) becomes a blank, which readers drop.
void SetNumberLocaleFromSystem();

}  // namespace sheetline
