/*
 * Raises EAbort with a fixed message, and so never returns.
 */
#include "rtl/Exceptions.h"

void Abort() { throw EAbort("Operation aborted"); }
