#pragma once
// The containers the program knows, in the order their signatures are tried: one descriptor each,
// with its code, name, signature, extensions and reader. Recognition, the container names, the
// readers and the extensions of the folder scan and the file dialogs all come from here.
#include <cstdint>

#include "core/ContainerReader.h"

namespace mv {

// The record's containerType codes. They are stored in exports people keep: never renumber.
enum ContainerCode : uint8_t {
  kContainerAvi = 0,
  kContainerMpeg = 1,
  kContainerOgg = 2,
  kContainerRealMedia = 3,
  kContainerDirectShow = 4,  // anything else the media framework can play
  kContainerAsf = 5,
  kContainerMp3 = 6,
  kContainerMatroska = 7,
  kContainerFlv = 8,
  kContainerMp4 = 9,  // ISO base media: MP4, MOV, 3GP, M4A
  kContainerTs = 10,
  kContainerAac = 11,
  kContainerAc3 = 12,
  kContainerDts = 13,
  kContainerFlac = 14,
  kContainerWav = 15,
  kContainerDv = 16,
  kContainerRealAudio = 17,  // a bare RealAudio file; RealAudio in RealMedia chunks is kContainerRealMedia
  kContainerVideoCd = 18,    // RIFF CDXA around an MPEG program stream
};

ContainerTable Containers();

}  // namespace mv
