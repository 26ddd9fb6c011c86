# SPDX-License-Identifier: MIT
"""The exported routines as the package calls them: data only, which the rest of the package
reads."""

# The routine behind each method of Library, by the method's name.
MEAN_MOLAR_MASS = "KR47ZD_PUAVMOLW"
REACTION = "KR47ZD_PUGCTC"
CONSTANT_BLOCK = "KR47ZD_PUGCTHT"
ENTHALPY = "KR47ZD_PUGENTHM"
HEAT_CAPACITY = "KR47ZD_PUGHCAPMCV"
VISCOSITY = "KR47ZD_PUGVISC"

# The exported routines, in the order of the export table.
# routines: written by scripts/routines/routine_lists.py from interface/routines.inc; do not edit by hand
ROUTINES = (
    "KR47ZD_PUAVMOLW",
    "KR47ZD_PUGCTC",
    "KR47ZD_PUGCTHT",
    "KR47ZD_PUGENTHM",
    "KR47ZD_PUGHCAPMCV",
    "KR47ZD_PUGVISC",
)
# end of routines
