# A player for `tumble balance --profiles active,examples/weekend.profile`: long visits two days
# apart. Every key a profile file can hold; the last four may be left out.
session = 1.5h      # game time of one visit (s, m, h or d), at most 1d
gap = 2d            # time away between visits, at most 30d
hold = best         # the meter: none | best | always (always burns it out again and again)
buy = greedy        # energy: cheapest | greedy
videos = no         # rewarded videos and doubled tournament gems: yes | no
gems = boosts       # keeps every boost running (boosts) or spends no gems (none)
taps = 5            # presses and taps per second, 0.1 to 20
vary = 25%          # how much longer or shorter each visit and each time away may be
name = weekend      # the name in the report (default: the file's name)
