#include "app/ReaderTable.h"

#include "readers/Asfinfo.h"
#include "readers/AviReader.h"

namespace mv {

void InstallReaders(AnalysisServices& services) {
  services.readers[kContainerAvi] = &GetAviInfo;
  services.readers[kContainerAsf] = &GetAsfInfo;
}

}  // namespace mv
