"""The looks of the stages: the facade atlas, building and furniture meshes, the street's surfaces
and the settings' palettes, for make_stage_templates.py."""
