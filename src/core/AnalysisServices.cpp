#include "core/AnalysisServices.h"

namespace mv {

AnalysisServices& Services() {
  static AnalysisServices services;
  return services;
}

int& CurrentRow() {
  static int row = -1;
  return row;
}

}  // namespace mv
