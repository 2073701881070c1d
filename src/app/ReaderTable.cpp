/*
 * Fills the analysis services' reader table with each container's reader. It also points the media
 * framework at the program's worker-backed framework and installs the playback test.
 */
#include "app/ReaderTable.h"

#include "app/ProgramMediaFramework.h"
#include "readers/Asfinfo.h"
#include "readers/AviReader.h"
#include "readers/OggReader.h"
#include "readers/RealMediaReader.h"
#include "readers/FlvReader.h"
#include "readers/Mpeginfo.h"
#include "readers/PlaybackProbe.h"
#include "sys/MediaFramework.h"

namespace mv {

void InstallReaders(AnalysisServices& services) {
  services.readers[kContainerAvi] = &GetAviInfo;
  services.readers[kContainerMpeg] = &GetMpegInfo;
  services.readers[kContainerAsf] = &GetAsfInfo;
  services.readers[kContainerOgg] = &GetOggInfo;
  services.readers[kContainerRealMedia] = &GetRealMediaInfo;
  services.readers[kContainerFlv] = &GetFlvInfo;
  // Installing costs nothing: the framework's worker starts on the first file it is asked about.
  sys::SetMediaFramework(&ProgramMediaFramework());
  services.testPlayback = &TestPlayback;
  // DirectShow and MP3 containers share one reader, GetDirectShowInfo, and both entries are
  // assigned in a single chained assignment.
  services.readers[kContainerDirectShow] = services.readers[kContainerMp3] = &GetDirectShowInfo;
}

}  // namespace mv
