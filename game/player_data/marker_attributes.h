#pragma once
// Markers for fields that hold a statistic or a scene tag. They carry no behaviour: they let a
// content tool offer the 236 statistics, or the defined tags, as a list.

// Marks a PlayerStat field (or a list of them) picked through a searchable list.
struct SearchableEnumAttribute {};
// Marks a text field that holds a scene tag.
struct TagSelectorAttribute {};
