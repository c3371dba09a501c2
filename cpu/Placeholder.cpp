// The CPU core's sources are added beside this file.
