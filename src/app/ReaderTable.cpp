#include "app/ReaderTable.h"

#include "readers/AviReader.h"

namespace mv {

void InstallReaders(AnalysisServices& services) {
  services.readers[kContainerAvi] = &GetAviInfo;
}

}  // namespace mv
