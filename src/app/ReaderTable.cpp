#include "app/ReaderTable.h"

namespace mv {

void InstallReaders(AnalysisServices& services) {
  (void)services;  // the readers arrive one container at a time
}

}  // namespace mv
