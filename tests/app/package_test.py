#!/usr/bin/env python3
"""The amd64 package, unpacked into a fresh folder, plays from there: `make package`'s build of it
(scripts/make-package, without the checks, into a scratch folder), unpacked with dpkg-deb, run with
no flags but --headless --seconds 10 from another folder, the checkout's content out of its reach
(the package's build has no fallback to it), its kept state in the XDG data folder."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]


def main() -> int:
    jobs = os.environ.get("BASSLINE_PACKAGE_JOBS", "2")
    with tempfile.TemporaryDirectory(prefix="bassline-package-") as scratch:
        scratch = Path(scratch)
        subprocess.run([str(SOURCE / "scripts" / "make-package"), jobs, "--arch", "amd64", "--no-check",
                        "--out", str(scratch / "out")], check=True, stdout=subprocess.DEVNULL)
        debs = list((scratch / "out").glob("bassline_*_amd64.deb"))
        assert len(debs) == 1, f"one amd64 package expected, found {debs}"
        root = scratch / "root"
        subprocess.run(["dpkg-deb", "-x", str(debs[0]), str(root)], check=True)
        program = root / "usr" / "games" / "bassline"
        assert (root / "usr/share/bassline/content/settings.json").is_file(), "the content is in the package"
        for shipped in ("usr/share/applications/org.bassline.Bassline.desktop",
                        "usr/share/metainfo/org.bassline.Bassline.metainfo.xml",
                        "usr/share/icons/hicolor/256x256/apps/org.bassline.Bassline.png"):
            assert (root / shipped).is_file(), f"{shipped} is in the package"

        home, xdg, elsewhere = scratch / "home", scratch / "xdg", scratch / "elsewhere"
        for folder in (home, elsewhere):
            folder.mkdir()
        env = {k: v for k, v in os.environ.items() if not k.startswith("BASSLINE_")}
        env.update(HOME=str(home), XDG_DATA_HOME=str(xdg))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        run = subprocess.run([str(program), "--headless", "--seconds", "10"], cwd=elsewhere, env=env,
                             capture_output=True, text=True, timeout=300)
        assert run.returncode == 0, f"exit status {run.returncode}: {run.stderr}"
        assert "Scene 'club' (build index 2) loaded" in run.stdout, run.stdout
        data = xdg / "bassline"
        for kept in ("preferences.json", "kept_fields.json"):
            assert (data / kept).is_file(), f"{kept} in the XDG data folder: {sorted(os.listdir(xdg))}"
        assert not any(home.iterdir()), "nothing written beside the XDG data folder in the home folder"
    return 0


if __name__ == "__main__":
    sys.exit(main())
