// Stand-ins for the plan's parts that the host calls, until they land.
#include "ai/rival.h"

namespace quill {

bool Rival::ai_place(std::string_view) { return false; }
bool Rival::attack_now(int) { return false; }
bool Rival::is_alarmed() const { return false; }
int Rival::min_dropsite_distance(std::string_view) const { return -1; }
int Rival::served(std::string_view) const { return 0; }
double Rival::wall_complete() const { return 0.0; }

}  // namespace quill
