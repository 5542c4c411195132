"""Every observable result of a broad table of calls stays as pinned in observable.json."""
import json

import observable


def test_observable_results_unchanged():
    with open(observable.DIGESTS) as f:
        pinned = json.load(f)
    current = {name: observable.digest(rec) for name, rec in observable.records().items()}
    assert current.keys() == pinned.keys()
    changed = sorted(name for name in pinned if current[name] != pinned[name])
    assert not changed, f"{len(changed)} cases changed, first: {changed[:10]}"
