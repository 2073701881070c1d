#include "app/ReaderTable.h"

#include "readers/Asfinfo.h"
#include "readers/AviReader.h"
#include "readers/OggReader.h"
#include "readers/RealMediaReader.h"
#include "readers/FlvReader.h"
#include "readers/Mpeginfo.h"

namespace mv {

void InstallReaders(AnalysisServices& services) {
  services.readers[kContainerAvi] = &GetAviInfo;
  services.readers[kContainerMpeg] = &GetMpegInfo;
  services.readers[kContainerAsf] = &GetAsfInfo;
  services.readers[kContainerOgg] = &GetOggInfo;
  services.readers[kContainerRealMedia] = &GetRealMediaInfo;
  services.readers[kContainerFlv] = &GetFlvInfo;
}

}  // namespace mv
