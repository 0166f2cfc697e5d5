// Sets the readers and writers of the foreign network formats into a run's format table.
#pragma once

namespace tulvo {

struct NetworkFormats;

void InstallForeignFormats(NetworkFormats& formats);

}  // namespace tulvo
