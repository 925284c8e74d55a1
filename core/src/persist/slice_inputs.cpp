#include "persist/slice_inputs.h"

namespace persist {

SliceInputs SliceInputs::of(const model::Document& doc) {
  return SliceInputs{doc.document_id,    doc.measures,     doc.assignments,         doc.staffs,
                     doc.voices,         doc.layouts,      doc.layout_page_specs,   doc.reading_issues,
                     doc.original_provenance, doc.styles,  doc.page_specs,          doc.profiles,
                     doc.cue_policies,   doc.lyrics,       doc.beam_groups,         doc.timing_tracks,
                     doc.time_signatures, doc.score_info};
}

// Cheap and most often changed tables first.
bool SliceInputs::same_as(const model::Document& doc) const {
  return measures == doc.measures && voices == doc.voices && staffs == doc.staffs &&
         assignments == doc.assignments && time_signatures == doc.time_signatures &&
         timing_tracks == doc.timing_tracks && beam_groups == doc.beam_groups && lyrics == doc.lyrics &&
         document_id == doc.document_id && layouts == doc.layouts && layout_page_specs == doc.layout_page_specs &&
         reading_issues == doc.reading_issues && original_provenance == doc.original_provenance &&
         styles == doc.styles && page_specs == doc.page_specs && profiles == doc.profiles &&
         cue_policies == doc.cue_policies && score_info == doc.score_info;
}

}  // namespace persist
