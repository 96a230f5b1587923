#pragma once

class QObject;

namespace sheetline {

// What the desktop's accessibility interface (AT-SPI, through Qt) reads of the
// station's own painted components: a role, the caption without its "&" as the name,
// the state and the value, and the press that a screen reader or a test robot may do.
// Qt's default for a plain widget says none of it. Also the name of a push button whose
// caption marks two letters, which Qt's own reads with a "&" left in. Made once, by the
// first component.
void InstallAccessibleComponents();

// Tells a listening screen reader that a component's state or value changed.
void AnnounceStateChange(QObject* component);
void AnnounceValueChange(QObject* component);

}  // namespace sheetline
