#include "app/ReaderTable.h"

#include "readers/Asfinfo.h"
#include "readers/OggReader.h"
#include "readers/AviReader.h"

namespace mv {

void InstallReaders(AnalysisServices& services) {
  services.readers[kContainerAvi] = &GetAviInfo;
  services.readers[kContainerAsf] = &GetAsfInfo;
  services.readers[kContainerOgg] = &GetOggInfo;
}

}  // namespace mv
